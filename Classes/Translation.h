// The game's texts in the player's language: Chinese is written in the code and shown as it is, other languages
// come from a gettext catalogue (grumbo.mo) and, for the content, from the game database's translation table.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class Translation {
public:
    // The languages the game can show; the first is the code's own.
    static const std::vector<std::string>& languages();
    // Whether the game can show a language of that code ("zh", "en").
    static bool isKnown(const std::string& language);

    // The language the locale variables ask for, read as gettext reads them: LC_ALL, LC_MESSAGES, LANG (the
    // first set) name the locale, and unless it is C or POSIX, LANGUAGE lists the wishes in order. The first
    // wish the game can show wins; Chinese when none can.
    static std::string languageFromEnvironment(const std::function<const char*(const char*)>& getenv);
    // The language of a start: the command line's choice, else the one stored in the settings, else the locale's.
    static std::string chooseLanguage(const std::string& commandLine,
                                      const std::function<const char*(const char*)>& getenv);

    // The language chosen in the settings scene ("" when the player has not chosen).
    static std::string storedLanguage();
    // Stores the settings scene's choice for the next start.
    static void setStoredLanguage(const std::string& language);

    // Where the catalogues live: DIR/<language>/LC_MESSAGES/grumbo.mo.
    static void setLocaleDir(const std::string& dir);
    // Shows texts in that language from now on; false (and Chinese) when its catalogue cannot be read.
    static bool setLanguage(const std::string& language);
    // The language texts are shown in.
    static const std::string& language();
    // Whether the texts are the code's own Chinese.
    static bool isChinese() { return language() == "zh"; }

    // A text of the code in the current language (the Chinese itself when it has no translation).
    static const char* text(const char* msgid);
    // A text of the code that reads differently in another language in one place (the context names the place).
    static const char* text(const char* context, const char* msgid);
    // A text with a count: the plural form the current language takes for n.
    static const char* plural(const char* msgid, const char* msgidPlural, long n);
    // Reads the content's translations from that game database from now on ("" = the packaged one): the stage
    // editor's tries show the English as edited.
    static void setContentDatabase(const std::string& path);
    // A text of the game database (a name, a story line, a crawl line) in the current language.
    static std::string content(const std::string& chinese);

    // A printf-style text filled in after translation, so a language can reorder its words around the values.
    template <typename... Args> static std::string format(const char* translatedFormat, Args... args)
    {
        int size = std::snprintf(nullptr, 0, translatedFormat, args...);
        if (size <= 0)
            return std::string();
        std::string out(static_cast<size_t>(size) + 1, '\0');
        std::snprintf(out.data(), out.size(), translatedFormat, args...);
        out.resize(static_cast<size_t>(size));
        return out;
    }
};

// Marks a player-facing text kept in a table for the catalogue; tr() translates it where it is shown.
constexpr const char* trMark(const char* msgid) { return msgid; }

// Marks a player-facing text of the code and answers it in the current language.
inline const char* tr(const char* msgid) { return Translation::text(msgid); }

// A player-facing text that another language says differently in one place, told apart by a context.
inline const char* trc(const char* context, const char* msgid) { return Translation::text(context, msgid); }

// A player-facing text with printf-style values, translated first.
template <typename... Args> std::string trf(const char* msgid, Args... args)
{
    return Translation::format(Translation::text(msgid), args...);
}

// A player-facing text with a count and printf-style values: the plural form for n, translated and filled in.
template <typename... Args> std::string trn(const char* msgid, const char* msgidPlural, long n, Args... args)
{
    return Translation::format(Translation::plural(msgid, msgidPlural, n), args...);
}
