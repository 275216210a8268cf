// The settings screen: the sound switch (at once, everywhere, across restarts), the nickname change against the
// real server and a dead one, the rules refusing a name before any request, and the user ID copy.
#include <gtest/gtest.h>

#include "Classes/OptionMenuScene.h"
#include "Classes/ServerRequest.h"
#include "Classes/SettingScene.h"
#include "Classes/SoundSwitch.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "tests/game/ExtrasFixture.h"
#include "tests/game/TestServers.h"

namespace {

class SettingSceneTest : public ExtrasTest {
protected:
    void SetUp() override
    {
        ExtrasTest::SetUp();
        // The hook receives the message first and the title second, but the pairs are stored title
        // first, which is the order the checks on sent rely on.
        engine::setMessageBoxHook(
            [this](const char* message, const char* title) { sent.emplace_back(title, message); });
    }
    // The hook captures this fixture, so it must be removed before the fixture is destroyed. Base
    // address and sound switch are static and would carry over to other tests. The base class is
    // torn down last, mirroring SetUp().
    void TearDown() override
    {
        engine::setMessageBoxHook({});
        ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
        SoundSwitch::set(true);
        ExtrasTest::TearDown();
    }

    // Returns "" when no label is visible, which differs from the single blank the screen shows
    // when it has nothing to say.
    std::string message() const
    {
        auto* label = dynamic_cast<engine::Label*>(visible(SettingScene::kTagMessage));
        return label ? label->getString() : "";
    }
    // Puts the text straight into the box without an editing session. The ASSERT leaves only this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void enter(const std::string& name)
    {
        auto* box = dynamic_cast<engine::EditBox*>(visible(SettingScene::kTagEditBox));
        ASSERT_NE(box, nullptr);
        box->setText(name);
    }
    // Compares the displayed frame with the cached one of that name; a missing speaker counts as
    // false and not as a crash.
    bool speakerShows(const char* frame) const
    {
        auto* speaker = dynamic_cast<engine::Sprite*>(visible(SettingScene::kTagSpeaker));
        return speaker && speaker->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame));
    }
    // Plays the part of a restart: pointing the store at another file and back means the values
    // read afterwards have to come from the file and not from memory.
    engine::UserDefault* reload()
    {
        engine::UserDefault::setPath(writable + "other.txt");
        engine::UserDefault::setPath(writable + "UserDefault.txt");
        return engine::UserDefault::getInstance();
    }

    // Messages passed to the host in the order they came, as title and text.
    std::vector<std::pair<std::string, std::string>> sent;
};

TEST_F(SettingSceneTest, LanguageChoiceIsStoredForTheNextStartAndWinsOverTheLocale)
{
    // Grey marks the choice in force, white the one that can still be picked. The sound buttons
    // follow the same scheme.
    const engine::Color3B grey(120, 120, 120), white(255, 255, 255);
    ASSERT_TRUE(start<SettingScene>());
    EXPECT_EQ(visible(SettingScene::kTagLanguageZh)->getColor(), grey) << "nothing chosen: the running language";
    EXPECT_EQ(visible(SettingScene::kTagLanguageEn)->getColor(), white);

    ASSERT_TRUE(tap(SettingScene::kTagLanguageEn));
    EXPECT_EQ(reload()->getStringForKey("language"), "en");
    EXPECT_EQ(visible(SettingScene::kTagLanguageEn)->getColor(), grey);
    EXPECT_EQ(visible(SettingScene::kTagLanguageZh)->getColor(), white);
    // The text says that the change takes effect at the next start, which is why the running
    // language is still Chinese below.
    EXPECT_EQ(message(), "下次启动时生效");
    EXPECT_TRUE(Translation::isChinese()) << "this start keeps its language";
    // Stands in for the environment lookup and answers for LANG only, so the result does not
    // depend on the machine the test runs on.
    auto chineseLocale = [](const char* name) -> const char* {
        return std::string(name) == "LANG" ? "zh_CN.UTF-8" : nullptr;
    };
    // The locale asks for Chinese, so "en" can only come from the stored choice.
    EXPECT_EQ(Translation::chooseLanguage("", chineseLocale), "en");

    ASSERT_TRUE(tap(SettingScene::kTagLanguageZh));
    EXPECT_EQ(reload()->getStringForKey("language"), "zh");
    EXPECT_EQ(message(), " ") << "back to the language already shown";
    auto englishLocale = [](const char* name) -> const char* {
        return std::string(name) == "LANG" ? "en_US.UTF-8" : nullptr;
    };
    // The mirror image: an English locale against a stored "zh", so neither language wins merely
    // by being the default.
    EXPECT_EQ(Translation::chooseLanguage("", englishLocale), "zh");
}

TEST_F(SettingSceneTest, SoundOffSilencesAtOnceAndStaysOffAfterARestart)
{
    SoundSwitch::set(true);
    auto* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(start<SettingScene>());
    EXPECT_TRUE(speakerShows("speaker_on_btn.png"));
    EXPECT_EQ(visible(SettingScene::kTagSoundOn)->getColor(), engine::Color3B(120, 120, 120));
    // Music has to be playing first, or the check that switching off stops it would pass without
    // proving anything.
    audio->playBackgroundMusic("menu.mp3", true);

    ASSERT_TRUE(tap(SettingScene::kTagSoundOff));
    EXPECT_FALSE(Util::isSound());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getEffectsVolume(), 0) << "an effect played anywhere stays silent";
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);
    EXPECT_TRUE(speakerShows("speaker_off_btn.png"));
    EXPECT_EQ(visible(SettingScene::kTagSoundOff)->getColor(), engine::Color3B(120, 120, 120));
    EXPECT_EQ(visible(SettingScene::kTagSoundOn)->getColor(), engine::Color3B(255, 255, 255));

    // The next start reads the switch back and applies it before any scene plays a note.
    audio->setEffectsVolume(1);
    // The default passed in is the opposite of the expected value, so a key that was never written
    // fails the check. The same trick with false is used at the end.
    EXPECT_FALSE(reload()->getBoolForKey("sound", true));
    SoundSwitch::applyStored();
    // The volume was raised to 1 just before, so the 0 must be the work of applyStored().
    EXPECT_EQ(audio->getEffectsVolume(), 0);
    ASSERT_TRUE(start<SettingScene>());
    EXPECT_TRUE(speakerShows("speaker_off_btn.png"));

    ASSERT_TRUE(tap(SettingScene::kTagSoundOn));
    EXPECT_TRUE(Util::isSound());
    // Switching on does not restore an earlier volume: music goes to 0.4 and effects to 1.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.4f);
    EXPECT_EQ(audio->getEffectsVolume(), 1);
    EXPECT_TRUE(reload()->getBoolForKey("sound", false));
}

TEST_F(SettingSceneTest, PressingTheCurrentStateChangesNothing)
{
    SoundSwitch::set(true);
    auto* audio = engine::AudioEngine::getInstance();
    // Differs from both volumes the switch sets, 0.4 for on and 0 for off, so a press that was
    // wrongly acted on would be visible.
    audio->setBackgroundMusicVolume(0.7f);
    ASSERT_TRUE(start<SettingScene>());
    ASSERT_TRUE(tap(SettingScene::kTagSoundOn));
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.7f) << "no restart of the music";
    SoundSwitch::set(false);
    ASSERT_TRUE(start<SettingScene>());
    // The same idea for off: a second switch-off would push the effects from 0.5 to 0.
    audio->setEffectsVolume(0.5f);
    ASSERT_TRUE(tap(SettingScene::kTagSoundOff));
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
}

TEST_F(SettingSceneTest, NicknameChangeOnTheRealServer)
{
    testservers::RealServer server;
    // Registers the player directly on the server, whose reply is the new user number. The screen
    // needs a number the server knows.
    std::string uno = server.post("/api/create_user.php", "name=old&uuid=device-1");
    ASSERT_GT(std::atoi(uno.c_str()), 0) << uno;
    store()->setIntegerForKey("uno", std::atoi(uno.c_str()));
    store()->setStringForKey("name", "old");
    ASSERT_TRUE(ServerRequest::setBaseUrl(server.url()));
    // Number and name must be in the store before the screen starts, because the edit box is
    // filled from the stored name.
    SettingScene* settings = start<SettingScene>();
    auto* box = dynamic_cast<engine::EditBox*>(visible(SettingScene::kTagEditBox));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "old");

    // The rules refuse before anything is sent.
    struct {
        const char* entered;
        const char* message;
    } refused[] = {{"   ", "昵称空着"}, {"a&b", "无法使用特殊记号"}, {"一二三四五六七八九十一", "文字上限10"}};
    // Three blanks count as empty, "&" is a forbidden sign, and the last entry has 11 characters
    // against a limit of 10. The limit is in characters, not bytes: the four-character name
    // accepted below already takes 12 bytes in UTF-8.
    for (const auto& r : refused) {
        ASSERT_NO_FATAL_FAILURE(enter(r.entered));
        ASSERT_TRUE(tap(SettingScene::kTagChange, 0.1));
        EXPECT_EQ(message(), r.message) << r.entered;
        EXPECT_TRUE(settings->getPendingName().empty());
    }
    EXPECT_EQ(store()->getStringForKey("name"), "old");

    ASSERT_NO_FATAL_FAILURE(enter("新的小猪"));
    // No time is run after this tap, so the pending name can be seen before a reply has had the
    // chance to clear it.
    ASSERT_TRUE(tap(SettingScene::kTagChange, 0));
    EXPECT_EQ(settings->getPendingName(), "新的小猪");
    // The pending name becomes empty once the reply has been handled, whether it was accepted or
    // refused, so this is the signal to wait for.
    ASSERT_TRUE(framewait::runUntilReply("the name's reply", [&] { return settings->getPendingName().empty(); }));
    EXPECT_EQ(message(), "变更了");
    EXPECT_EQ(store()->getStringForKey("name"), "新的小猪");

    // A user number the server does not know is refused.
    store()->setIntegerForKey("uno", 999999);
    ASSERT_NO_FATAL_FAILURE(enter("别的名字"));
    ASSERT_TRUE(tap(SettingScene::kTagChange, 0));
    ASSERT_TRUE(framewait::runUntilReply("the name's reply", [&] { return settings->getPendingName().empty(); }));
    // The reply arrived but said no: an error text is shown, and the stored name stays at the last
    // one the server accepted.
    EXPECT_EQ(message(), "发生了错误。");
    EXPECT_EQ(store()->getStringForKey("name"), "新的小猪");
}

TEST_F(SettingSceneTest, ServerDownSaysOutOfRangeAndKeepsTheNickname)
{
    store()->setIntegerForKey("uno", 5);
    store()->setStringForKey("name", "old");
    ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(testservers::unusedPort())));
    SettingScene* settings = start<SettingScene>();
    ASSERT_NO_FATAL_FAILURE(enter("new"));
    ASSERT_TRUE(tap(SettingScene::kTagChange, 0));
    ASSERT_TRUE(framewait::runUntilReply("the name's reply", [&] { return settings->getPendingName().empty(); }));
    // A server that cannot be reached has its own text, distinct from the general error shown when
    // the server refuses.
    EXPECT_EQ(message(), "圈外");
    EXPECT_EQ(store()->getStringForKey("name"), "old") << "a failed change must not unregister the player";
    // The screen is still usable.
    ASSERT_TRUE(tap(SettingScene::kTagSoundOff));
    EXPECT_FALSE(Util::isSound());
}

TEST_F(SettingSceneTest, TouchOnTheIdCopiesItThroughTheHost)
{
    store()->setIntegerForKey("uno", 0);
    ASSERT_TRUE(start<SettingScene>());
    // For user number 0 the ID reads 3b9aca00, which is 1,000,000,000 in hexadecimal, so the raw
    // number is neither shown nor copied.
    EXPECT_TRUE(shows("ID: 3b9aca00"));
    engine::Node* id = visible(SettingScene::kTagUserId);
    engine::Point at = taptest::centreOf(id);
    auto* touches = engine::TouchDispatcher::getInstance();
    touches->touchBegan(1, at);
    // The touch begins on the label and is lifted 100 below it; only a release on the label may
    // count as a tap.
    touches->touchEnded(1, engine::Point(at.x, at.y - 100));
    EXPECT_TRUE(sent.empty()) << "a touch that leaves the label copies nothing";
    ASSERT_TRUE(tap(SettingScene::kTagUserId));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "copy_uid");
    // The ID goes out alone, without the "ID: " in front of it on the label.
    EXPECT_EQ(sent[0].second, "3b9aca00");
}

TEST_F(SettingSceneTest, ReturnFadesBackToTheOptions)
{
    ASSERT_TRUE(start<SettingScene>());
    ASSERT_TRUE(tap(SettingScene::kTagReturn));
    EXPECT_TRUE(runningLayer<OptionMenuScene>());
}

TEST_F(SettingSceneTest, ALongNicknameIsDrawnInsideItsBox)
{
    ASSERT_TRUE(start<SettingScene>());
    auto* box = dynamic_cast<engine::EditBox*>(visible(SettingScene::kTagEditBox));
    ASSERT_NE(box, nullptr);
    box->beginEditing();
    box->insertText("大");
    // Measured with a single character, which needs no shrinking, and used as the reference for
    // both checks below.
    const float fullSize = box->getShownLabel()->getFontSize();
    // Starts at 1 because one character is already in the box, giving 20 in total. The box takes
    // more than the 10 a nickname may have; that limit is only applied when the change is
    // requested.
    for (int i = 1; i < 20; i++) {
        box->insertText("大");
    }
    engine::Label* shown = box->getShownLabel();
    EXPECT_LT(shown->getFontSize(), fullSize) << "twenty characters are drawn smaller";
    float right = shown->getPosition().x + shown->getContentSize().width * shown->getScale();
    // The label's left inset is demanded on the right side as well: the text may reach the box
    // width minus that inset, with 0.01 to spare for rounding.
    EXPECT_LE(right, box->getContentSize().width - shown->getPosition().x + 0.01f);

    // Removes 18 of the 20 characters, so two are left.
    for (int i = 0; i < 18; i++) {
        box->deleteBackward();
    }
    EXPECT_FLOAT_EQ(box->getShownLabel()->getFontSize(), fullSize) << "a short name is drawn at full size again";
    box->endEditing(false);
}

} // namespace
