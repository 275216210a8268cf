// Choosing the language from the command line, the settings and the locale variables, and reading the texts of
// the compiled catalogue and of the game database's translation table.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/UserDefault.h"
#include "tests/game/GameDataFixture.h"

namespace {

using Environment = std::map<std::string, std::string>;

// Gives the language choice a lookup that behaves like getenv: a name missing from the map yields
// nullptr, while a name mapped to "" yields an empty string, so the cases can tell an unset
// variable from an empty one. The pointer handed back points into env, which outlives the call.
std::string fromEnvironment(const Environment& env)
{
    return Translation::languageFromEnvironment([&env](const char* name) -> const char* {
        auto found = env.find(name);
        return found == env.end() ? nullptr : found->second.c_str();
    });
}

class TranslationTest : public GameDataFixture {
protected:
    void TearDown() override
    {
        // The locale directory is static state that outlives a test, so it goes back to empty
        // before the base fixture tears down. Without this the next test would start with this
        // one's directory.
        Translation::setLocaleDir("");
        GameDataFixture::TearDown();
    }
};

TEST(TranslationLocale, LocaleVariablesChooseTheLanguage)
{
    // The id only names the case in a failure. LC_ALL beats LC_MESSAGES, which beats LANG,
    // whatever order a row lists them in. LANGUAGE is a wish list split at colons: in case 15 "fr"
    // and "de" have no catalogue, so "en_GB" decides. It counts only beside a real locale, hence
    // Chinese in cases 18 and 19. A code must match whole up to "_", "." or "@", so "english" is
    // not "en".
    struct {
        int id;
        Environment env;
        const char* language;
    } cases[] = {
        {1, {}, "zh"},
        {2, {{"LANG", "en_US.UTF-8"}}, "en"},
        {3, {{"LANG", "en_GB"}}, "en"},
        {4, {{"LANG", "zh_CN.UTF-8"}}, "zh"},
        {5, {{"LANG", "C"}}, "zh"},
        {6, {{"LANG", "POSIX"}}, "zh"},
        {7, {{"LANG", "C.UTF-8"}}, "zh"},
        {8, {{"LANG", "de_DE.UTF-8"}}, "zh"}, // no German catalogue
        {9, {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, "zh"},
        {10, {{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en"},
        {11, {{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, "zh"},
        {12, {{"LC_ALL", "en_AU.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
        {13, {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, "en"}, // an empty variable is unset
        {14, {{"LANGUAGE", "en"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
        {15, {{"LANGUAGE", "fr:de:en_GB"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
        {16, {{"LANGUAGE", "fr:de"}, {"LANG", "en_US.UTF-8"}}, "en"}, // no wish is known: the locale's own
        {17, {{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US.UTF-8"}}, "zh"},
        {18, {{"LANGUAGE", "en"}, {"LANG", "C"}}, "zh"}, // the C locale ignores LANGUAGE
        {19, {{"LANGUAGE", "en"}}, "zh"},
        {20, {{"LANGUAGE", "fr"}, {"LANG", "de_DE"}}, "zh"},
        {21, {{"LANG", "en"}}, "en"},
        {22, {{"LANG", "english"}}, "zh"},
        {23, {{"LANG", "en@quot"}}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromEnvironment(c.env), c.language) << "case " << c.id;
}

TEST_F(TranslationTest, CommandLineWinsOverTheStoredChoiceWhichWinsOverTheLocale)
{
    // This locale alone would choose English, so a "zh" below can only come from the stored
    // choice.
    auto english = [](const char* name) -> const char* {
        return std::string(name) == "LANG" ? "en_US.UTF-8" : nullptr;
    };
    EXPECT_EQ(Translation::chooseLanguage("", english), "en");
    Translation::setStoredLanguage("zh");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("language"), "zh");
    EXPECT_EQ(Translation::chooseLanguage("", english), "zh");
    EXPECT_EQ(Translation::chooseLanguage("en", english), "en");
    // An empty stored value stands for no choice, which hands the decision back to the locale.
    Translation::setStoredLanguage("");
    EXPECT_EQ(Translation::chooseLanguage("", english), "en");
    Translation::setStoredLanguage("klingon"); // a damaged store is ignored
    EXPECT_EQ(Translation::chooseLanguage("", english), "en");
}

TEST_F(TranslationTest, EnglishCatalogueTranslatesTheCodesTexts)
{
    // The directory has to be set first, because setLanguage fails when it finds no catalogue
    // there.
    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    ASSERT_TRUE(Translation::setLanguage("en"));
    EXPECT_EQ(Translation::language(), "en");
    EXPECT_STREQ(tr("读取中...."), "Loading...");
    EXPECT_STREQ(tr("没有这句话"), "没有这句话") << "a text without a translation stays Chinese";
    // Chinese has one form, so the same text serves as singular and plural source. English has
    // two, and 0 takes the plural just as 30 does.
    EXPECT_EQ(trn("%d秒", "%d秒", 1, 1), "1 second");
    EXPECT_EQ(trn("%d秒", "%d秒", 30, 30), "30 seconds");
    EXPECT_EQ(trn("%d秒", "%d秒", 0, 0), "0 seconds");
    EXPECT_STREQ(tr("设定"), "Settings");
    EXPECT_STREQ(trc("options", "设定"), "Options") << "the same Chinese, another English in one place";
    EXPECT_STREQ(trc("nowhere", "设定"), "设定") << "a context without a translation stays Chinese";

    // The same texts are asked for again, to show that no English lingers after switching back.
    ASSERT_TRUE(Translation::setLanguage("zh"));
    EXPECT_TRUE(Translation::isChinese());
    EXPECT_STREQ(tr("读取中...."), "读取中....");
    EXPECT_EQ(trn("%d秒", "%d秒", 30, 30), "30秒");
    EXPECT_STREQ(trc("options", "设定"), "设定");
}

TEST_F(TranslationTest, MissingOrDamagedCatalogueLeavesTheGameInChinese)
{
    // Nothing has created this directory yet, so the first attempt meets a missing file and not a
    // damaged one.
    Translation::setLocaleDir(root + "/locale");
    EXPECT_FALSE(Translation::setLanguage("en")) << "no file";
    EXPECT_EQ(Translation::language(), "zh");

    std::string dir = root + "/locale/en/LC_MESSAGES";
    ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
    // The second sample contains zero bytes, so its length of 20 is passed explicitly; built from
    // the literal alone, the string would end at the first zero.
    for (const std::string& bytes : {std::string("not a catalogue"),
                                     std::string("\xde\x12\x04\x95\0\0\0\0\x7f\0\0\0\xff\xff\xff\xff\0\0\0\0", 20)}) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before setLanguage looks for them.
        std::ofstream(dir + "/grumbo.mo", std::ios::binary) << bytes;
        Translation::setLocaleDir(root + "/other");
        Translation::setLocaleDir(root + "/locale"); // forget what was read
        EXPECT_FALSE(Translation::setLanguage("en")) << bytes.size() << " bytes";
        // A failed switch must not leave "en" recorded as the language while the texts are
        // Chinese.
        EXPECT_EQ(Translation::language(), "zh");
        EXPECT_STREQ(tr("读取中...."), "读取中....");
    }
    EXPECT_FALSE(Translation::setLanguage("fr")) << "not a language of the game";
}

TEST_F(TranslationTest, ContentComesFromThePackagedDatabasesTranslationTable)
{
    // The Chinese text itself, paired with the language, is the key, so looking up a translation
    // takes no separate id.
    ASSERT_NO_FATAL_FAILURE(
        execAsset("CREATE TABLE translation(lang TEXT, zh TEXT, text TEXT, PRIMARY KEY(lang, zh));"
                  "INSERT INTO translation VALUES('en', '噗噗', 'Pupu'), ('en', '猪妈妈', 'Mama Pig');"));
    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    // No language has been set at this point, so Chinese is in force and the rows just inserted go
    // unused.
    EXPECT_EQ(Translation::content("噗噗"), "噗噗") << "Chinese needs no table";
    ASSERT_TRUE(Translation::setLanguage("en"));
    EXPECT_EQ(Translation::content("噗噗"), "Pupu");
    EXPECT_EQ(Translation::content("猪妈妈"), "Mama Pig");
    EXPECT_EQ(Translation::content("乌鸦"), "乌鸦") << "a row without its translation stays Chinese";
    EXPECT_EQ(Translation::content(""), "");
}

TEST_F(TranslationTest, RecordsOfTheGameDatabaseReadInTheChosenLanguage)
{
    ASSERT_NO_FATAL_FAILURE(createGameTables());
    // The stage and item rows hold Chinese only. Their English has to come from looking up the
    // name and the detail text in the translation table filled below.
    ASSERT_NO_FATAL_FAILURE(addStage({.no = 1, .name = "札幌雪祭"}));
    ASSERT_NO_FATAL_FAILURE(execData("INSERT INTO item VALUES(6, '野猪哨子', 90, '随机一只猪变成野猪！')"));
    ASSERT_NO_FATAL_FAILURE(
        execAsset("CREATE TABLE translation(lang TEXT, zh TEXT, text TEXT, PRIMARY KEY(lang, zh));"
                  "INSERT INTO translation VALUES('en', '札幌雪祭', 'Sapporo Snow Festival'),"
                  "('en', '野猪哨子', 'Boar Whistle'), ('en', '随机一只猪变成野猪！', 'A pig turns into a boar!');"));
    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    // Both languages read the same records one after the other, so a name kept from the Chinese
    // pass would fail the English one.
    for (const char* language : {"zh", "en"}) {
        ASSERT_TRUE(Translation::setLanguage(language));
        bool english = std::string(language) == "en";
        EXPECT_EQ(Util::getStageInfo(1)->getName(), english ? "Sapporo Snow Festival" : "札幌雪祭");
        std::string name, detail;
        int price = 0;
        Util::getItemInfo(6, &name, &price, &detail);
        EXPECT_EQ(name, english ? "Boar Whistle" : "野猪哨子");
        EXPECT_EQ(detail, english ? "A pig turns into a boar!" : "随机一只猪变成野猪！");
        EXPECT_EQ(price, 90);
        // The area name has no row in the table above, so its English does not come from there.
        EXPECT_STREQ(Util::getAreaName(1, 9), english ? "Okinawa" : "冲绳");
    }
}

TEST_F(TranslationTest, DatabaseWithoutTranslationTableShowsItsChinese)
{
    // One unrelated table makes this a working database that merely lacks the translation table,
    // so content() has to fall back to the text it was given.
    ASSERT_NO_FATAL_FAILURE(execAsset("CREATE TABLE stage(no INTEGER)"));
    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    ASSERT_TRUE(Translation::setLanguage("en"));
    EXPECT_EQ(Translation::content("噗噗"), "噗噗");
}

} // namespace
