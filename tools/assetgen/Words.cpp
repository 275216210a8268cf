// Captions of the pictures in every language, and what the drawing thread knows of the picture it draws.
#include "tools/assetgen/Words.h"

namespace assetgen {

namespace {

// Keeps, for each thread, the language it draws in, a log of the captions it looked up and the
// rectangle it draws into. wordsFor is the centre: it reads the language, looks in englishCaptions
// and marks the log. Since all of this state is thread_local, a thread must set its own language,
// which starts as zh, and must clear and read the log itself.
thread_local std::string tLanguage = "zh";
thread_local bool tTranslated = false;
thread_local std::vector<std::string> tUntranslated;
thread_local DrawingArea tArea;

bool holdsChinese(const std::string& text)
{
    // In UTF-8 the values tested here appear only as the first byte of characters from U+3000 to
    // U+FFFF, so each byte can be judged alone; 是 starts with E6.
    for (unsigned char c : text)
        if (c >= 0xE3 && c <= 0xEF)
            return true;
    return false;
}

// A language's own name reads the same in every language's pictures.
bool isLanguageName(const std::string& caption) { return caption == "中文"; }

} // namespace

const std::vector<std::string>& pictureLanguages()
{
    static const std::vector<std::string> languages = {"zh", "en"};
    return languages;
}

void drawInLanguage(const std::string& language) { tLanguage = language; }

const std::string& drawingLanguage() { return tLanguage; }

std::string wordsFor(const std::string& chinese)
{
    // Text without Chinese, such as a number, returns here and leaves the log untouched.
    if (tLanguage == pictureLanguages().front() || !holdsChinese(chinese) || isLanguageName(chinese))
        return chinese;
    auto found = englishCaptions().find(chinese);
    if (found == englishCaptions().end()) {
        // Falls back to the Chinese so the picture still gets a caption; one looked up twice is
        // logged twice.
        tUntranslated.push_back(chinese);
        return chinese;
    }
    tTranslated = true;
    return found->second;
}

bool drewTranslatedWords() { return tTranslated; }

// A reference to the live log, so clearWordLog also empties what the caller holds.
const std::vector<std::string>& untranslatedWords() { return tUntranslated; }

void clearWordLog()
{
    tTranslated = false;
    tUntranslated.clear();
}

const std::map<std::string, std::string>& englishCaptions()
{
    // Keys must match the caption byte for byte, including the kind of exclamation mark.
    static const std::map<std::string, std::string> words = {
        {"步数", "MOVES"},
        {"分数", "SCORE"},
        {"目标", "Target"},
        {"日本", "Japan"},
        {"亚洲", "Asia"},
        {"返回", "Back"},
        {"图鉴", "Book"},
        {"商店", "Shop"},
        {"选项", "Menu"},
        {"每日", "Daily"},
        {"推荐", "Apps"},
        {"故事", "Story"},
        {"无尽", "All-Pig"},
        {"4种猪", "4 kinds"},
        {"5种猪", "5 kinds"},
        {"6种猪", "6 kinds"},
        {"排行榜", "Rankings"},
        {"设定", "Settings"},
        {"玩法说明", "How to play"},
        {"支持", "Support"},
        {"推荐应用", "More apps"},
        {"使用条款", "Terms of use"},
        {"制作人员", "Credits"},
        {"普通", "Normal"},
        {"限定", "Limited"},
        {"欧洲篇 敬请期待！", "Europe: coming soon!"},
        {"最高分!", "Best!"},
        {"关卡通过", "Stage clear"},
        {"游戏结束", "Game over"},
        {"获得过关物品", "You got an item"},
        {"获得限定猪", "A special pig!"},
        {"是", "Yes"},
        {"否", "No"},
        {"下一页", "Next"},
        {"开始", "Start"},
        {"开", "On"},
        {"关", "Off"},
        {"变更", "Change"},
        {"继续游戏", "Resume"},
        {"结束游戏", "Quit game"},
        {"我的50名", "Near me"},
        {"前100名", "Top 100"},
        {"跳过", "Skip"},
    };
    return words;
}

void setDrawingArea(const DrawingArea& area) { tArea = area; }

const DrawingArea& drawingArea() { return tArea; }

} // namespace assetgen
