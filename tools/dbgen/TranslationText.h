// The content's translations as text: one "Chinese<TAB>translation" line per text of the game database.
#pragma once

#include <map>
#include <string>

// Translations by their Chinese text.
using TranslationTexts = std::map<std::string, std::string>;

// Parses a translation file: "#" starts a comment line, empty lines are ignored, every other line is the Chinese,
// one tab and its translation, neither empty. A text given twice is a fault. On a fault, error says where and why.
bool parseTranslations(const std::string& source, TranslationTexts& out, std::string& error);
