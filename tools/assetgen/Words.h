// The words drawn into pictures (button captions, ribbons, labels), in the language of the picture being drawn.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetgen {

// The languages pictures are drawn in; the first is the captions' own, written in the art code.
const std::vector<std::string>& pictureLanguages();
// Sets the language of the pictures this thread draws next.
void drawInLanguage(const std::string& language);
// The language this thread draws in.
const std::string& drawingLanguage();

// The caption in this thread's language (the Chinese itself in Chinese); records the caption in the thread's log.
std::string wordsFor(const std::string& chinese);
// Whether this thread has drawn a caption with a translation since the log was cleared.
bool drewTranslatedWords();
// The Chinese captions this thread found without a translation since the log was cleared.
const std::vector<std::string>& untranslatedWords();
// Empties this thread's log.
void clearWordLog();

// The English of every caption.
const std::map<std::string, std::string>& englishCaptions();

// The device-space rectangle of the picture this thread is drawing, so captions can be kept inside it.
struct DrawingArea {
    double x = 0, y = 0, w = 0, h = 0;
};
void setDrawingArea(const DrawingArea& area);
const DrawingArea& drawingArea();

} // namespace assetgen
