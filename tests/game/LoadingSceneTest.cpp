// The first scene against the real server and a misbehaving one: the nickname popup and its messages in order, the
// registration and its failures, the gift chain paid exactly once, and the hand-over to the opening movie.
#include <gtest/gtest.h>

#include <climits>

#include "Classes/AppPlatform.h"
#include "Classes/LoadingScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/MovieScene.h"
#include "Classes/SaveNotice.h"
#include "Classes/Util.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "server/SqliteStore.h"
#include "tests/FrameWait.h"
#include "tests/game/OnlineFixture.h"
#include "tests/game/SceneTestKit.h"
#include "tests/game/TestServers.h"

using testservers::FakeServer;
using testservers::RealServer;

namespace {

// Runs the first scene frame by frame against a server on this machine, from the nickname popup
// through registration and gifts to the opening movie. A test picks its server and fills the
// stored name and user number before start(), because those two values decide whether the popup or
// the gift check comes. RealServer lets a test read the access log and the database afterwards,
// while FakeServer plays scripted replies. The helpers wait for a popup, press through it and read
// its texts, and restart() begins again on the same stored data, which shows what was really kept.
class LoadingSceneTest : public OnlineFixture {
protected:
    void SetUp() override
    {
        // The base fixture can skip or fail fatally, and neither leaves this function by itself,
        // hence the check before going on.
        OnlineFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A fixed device id makes the registration body predictable: one test compares it with
        // "name=again&uuid=device-A".
        AppPlatform::setHostCall("getUUID", [] { return std::optional<std::string>("device-A"); });
    }
    void TearDown() override
    {
        // The host call is set on the class, not on an object, so it is emptied here and does not
        // reach the tests that follow.
        AppPlatform::setHostCall("getUUID", {});
        OnlineFixture::TearDown();
    }

    // Starts the game's first scene the way the application does.
    void start()
    {
        auto scene = LoadingScene::scene();
        // The layer is the scene's first child. The counted reference keeps it alive after the
        // movie has replaced its scene, so giftModal() and the other helpers can still be called
        // then.
        loading = engine::RefPtr<LoadingScene>(dynamic_cast<LoadingScene*>(scene->getChildren().front().get()));
        engine::Director::getInstance()->runWithScene(scene);
        // A frame of zero length takes the scene in without using up any of the second before the
        // popup.
        engine::Director::getInstance()->tick(0);
    }
    // Starts again as after a restart (the previous scene is dropped).
    void restart()
    {
        // Requests of the old scene are ended before the director lets go of it, and the test's
        // own reference goes last. The stored data are left alone, which is what makes this a
        // restart and not a new installation.
        engine::HttpClient::getInstance()->shutdown();
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
        loading = nullptr;
        start();
    }

    // Looks through the direct children of the running scene. With no running scene the answer is
    // false, so the call can be polled from the first frame on.
    bool movieShown() const
    {
        auto* running = engine::Director::getInstance()->getRunningScene();
        if (!running)
            return false;
        for (const auto& child : running->getChildren())
            if (dynamic_cast<MovieScene*>(child.get()))
                return true;
        return false;
    }

    engine::Node* nameModal() const { return loading->getChildByTag(LoadingScene::kTagNameModal); }
    engine::EditBox* editBox() const
    {
        return dynamic_cast<engine::EditBox*>(loading->getChildByTag(LoadingScene::kTagEditBox));
    }
    // The fallback text keeps two states apart: an empty string means the popup is open without a
    // warning, "(no popup)" means there is none to read.
    std::string nameMessage() const
    {
        auto* frame = nameModal() ? nameModal()->getChildByTag(LoadingScene::kTagNameFrame) : nullptr;
        auto* label =
            frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(LoadingScene::kTagNameMessage)) : nullptr;
        return label ? label->getString() : "(no popup)";
    }
    // Gives null while the popup, its frame, its menu or the button is absent, so a test can ask
    // whether the go-on button is offered.
    engine::Node* nameButton(int tag) const
    {
        auto* frame = nameModal() ? nameModal()->getChildByTag(LoadingScene::kTagNameFrame) : nullptr;
        auto* menu = frame ? frame->getChildByTag(LoadingScene::kTagNameMenu) : nullptr;
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    // Waits for the popup to arrive and types the nickname into its entry box.
    void type(const std::string& text)
    {
        // An ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
        // type() in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(framewait::runUntilReply("the name box", [&] { return editBox() && editBox()->isVisible(); }));
        scenekit::tap(editBox());
        ASSERT_TRUE(editBox()->isEditing());
        // What an earlier attempt left in the box is deleted first, since inserted text is added
        // to it: a second "pig" would otherwise read "pigpig".
        while (!editBox()->getText().empty())
            editBox()->deleteBackward();
        editBox()->insertText(text);
    }
    void pressOk() { scenekit::tap(nameButton(LoadingScene::kTagOk)); }

    // Unlike the nickname popup, which hangs on the layer itself, the gift popup is a child of the
    // background.
    engine::Node* giftModal() const
    {
        auto* background = loading->getChildByTag(LoadingScene::kTagBackground);
        return background ? background->getChildByTag(LoadingScene::kTagOwabiModal) : nullptr;
    }
    // The texts of the gift popup once it has arrived, or empty when none comes.
    std::vector<std::string> nextGift()
    {
        // Waits until the popup has no running action, so that its entrance is over before texts
        // are read and the screen is tapped. On a timeout the empty list makes the caller's
        // comparison fail.
        if (!framewait::runUntilReply("the gift popup to rest",
                                      [&] { return giftModal() && giftModal()->numberOfRunningActions() == 0; }))
            return {};
        return scenekit::texts(giftModal());
    }
    void dismissGift()
    {
        // A point near the corner, not a button, because the popup asks for a tap on the screen.
        scenekit::tapAt(engine::Point(20, 20));
        EXPECT_TRUE(framewait::runUntilReply("the gift popup to close", [&] { return !giftModal(); }));
    }

    // The defaults "?" and -1 differ from the "" and 0 that the failure tests expect, so those
    // tests see stored values and not missing keys.
    std::string storedName() { return store()->getStringForKey("name", "?"); }
    int storedUno() { return store()->getIntegerForKey("uno", -1); }

    engine::RefPtr<LoadingScene> loading;
};

} // namespace

TEST_F(LoadingSceneTest, FirstStartAsksANicknameRegistersItAndHandsOverToTheMovie)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    start();
    // 0.9 s and then 0.2 s bracket the delay of one second: no popup at 0.9, a popup at 1.1.
    scenekit::run(0.9);
    EXPECT_EQ(nameModal(), nullptr) << "the popup opens one second after start";
    EXPECT_TRUE(loading->isLoaded());
    auto* background = loading->getChildByTag(LoadingScene::kTagBackground);
    EXPECT_FALSE(background->getChildByTag(LoadingScene::kTagLoadingPopup)->isVisible()) << "no empty panel behind";
    scenekit::run(0.2);
    ASSERT_NE(nameModal(), nullptr);
    EXPECT_NE(scenekit::findLabel(nameModal(), "登录昵称"), nullptr);

    // Nicknames refused before sending: blanks alone, an ampersand, a yen sign given as its two
    // UTF-8 bytes, and eleven characters. The last row has ten characters after a space, so the
    // leading space counts towards the limit.
    struct Case {
        const char* entered;
        const char* message;
    } rules[] = {
        {"   ", "昵称空着"},
        {"a&b", "无法使用特殊记号"},
        {"猪\xC2\xA5", "无法使用特殊记号"},
        {"十个汉字十个汉字十个汉", "文字上限10"},
        {" 十个汉字十个汉字十个", "文字上限10"},
    };
    EXPECT_EQ(editBox()->getPlaceHolder(), "10个字以内") << "the limit is shown before OK";
    for (const Case& c : rules) {
        ASSERT_NO_FATAL_FAILURE(type(c.entered));
        pressOk();
        EXPECT_EQ(nameMessage(), c.message) << c.entered;
        editBox()->insertText("a");
        EXPECT_EQ(nameMessage(), "") << "typing clears the warning of " << c.entered;
    }
    EXPECT_EQ(real.accessLog().find("create_user"), std::string::npos) << "nothing is sent for a refused nickname";
    // Exactly ten characters pass, although they take 30 bytes in UTF-8: the limit counts
    // characters, not bytes.
    ASSERT_NO_FATAL_FAILURE(type("十个汉字十个汉字十个"));
    pressOk();
    ASSERT_TRUE(framewait::runUntilReply("the registration's end", [&] { return !loading->isRegistering(); }));
    EXPECT_GT(storedUno(), 0);
    EXPECT_EQ(storedName(), "十个汉字十个汉字十个");
    ASSERT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    EXPECT_NE(real.accessLog().find("/api/create_user.php"), std::string::npos);
    // The fragment "owabi" occurs in the paths of both gift lists and of the acknowledgement, so
    // one search covers the three.
    EXPECT_EQ(real.accessLog().find("owabi"), std::string::npos) << "a new player's registration asks no gifts";
    EXPECT_EQ(Util::getLife(), 5) << "the first start installed the data";
}

TEST_F(LoadingSceneTest, RegisteredPlayerWithoutGiftsGoesStraightOn)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    store()->setStringForKey("name", "bob");
    // The player is written straight into the server's database and the number it returns is
    // stored, as if registration had happened at an earlier start.
    store()->setIntegerForKey("uno", static_cast<int>(server::SqliteStore(real.dbPath).registerDevice("d", "bob")));
    start();
    // A fixed time instead of a wait, so a start that dawdles fails here.
    scenekit::run(2.2);
    EXPECT_TRUE(movieShown()) << "about one to two seconds after start";
    EXPECT_EQ(nameModal(), nullptr);
    // Both lists are asked for, the player's own and the one for all, even though the first has
    // nothing to give.
    EXPECT_NE(real.accessLog().find("/api/getowabi.php"), std::string::npos);
    EXPECT_NE(real.accessLog().find("/api/get_all_owabi.php"), std::string::npos);
}

TEST_F(LoadingSceneTest, NicknameWithoutAUserNumberIsAskedAgain)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // The space before the digits is tolerated: the stored number becomes 123.
    fake.answer(" 123");
    // A name without a user number does not count as registered, so the popup has to come.
    store()->setStringForKey("name", "killed"); // stored, then the game died before the reply
    start();
    ASSERT_NO_FATAL_FAILURE(type("again"));
    pressOk();
    ASSERT_TRUE(framewait::runUntilReply("player number 123", [&] { return storedUno() == 123; }));
    EXPECT_EQ(fake.count("/api/getowabi.php"), 0);
    EXPECT_EQ(fake.seen()[0].body, "name=again&uuid=device-A");
}

TEST_F(LoadingSceneTest, FailedRegistrationKeepsNoNumberOffersARetryAndAWayOn)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // Replies that are no usable user number: a letter among digits, zero, a negative, a value
    // above the int limit of 2147483647, and a web page sent with status 200. The last row has a
    // good number, but status 500 outweighs the body and gives the no-signal message.
    struct Case {
        FakeServer::Answer answer;
        const char* message;
    } cases[] = {
        {{"12a3"}, "发生了错误。"},
        {{"0"}, "发生了错误。"},
        {{"-42"}, "发生了错误。"},
        {{"99999999999"}, "发生了错误。"},
        {{"<html><body>Log in to the Wi-Fi</body></html>", 200, 0, "text/html"}, "发生了错误。"},
        {{"123", 500}, "圈外"},
    };
    start();
    for (const Case& c : cases) {
        // The reply is set before OK is pressed. One popup serves the whole loop, because each
        // failure leaves it open for another try.
        fake.answer(c.answer);
        ASSERT_NO_FATAL_FAILURE(type("pig"));
        pressOk();
        ASSERT_TRUE(framewait::runUntilReply("the name message", [&] { return nameMessage() == c.message; }))
            << c.answer.body;
        // The nickname is not kept either: name and number are stored together or not at all.
        EXPECT_EQ(storedName(), "") << c.answer.body;
        EXPECT_EQ(storedUno(), 0) << c.answer.body;
        EXPECT_TRUE(loading->isRegistering());
    }
    ASSERT_NE(nameButton(LoadingScene::kTagGoOn), nullptr);
    scenekit::run(1.5);
    EXPECT_FALSE(movieShown()) << "the popup stays until the player chooses";
    fake.answer("77"); // the retry works once the server does
    ASSERT_NO_FATAL_FAILURE(type("pig"));
    pressOk();
    ASSERT_TRUE(framewait::runUntilReply("player number 77", [&] { return storedUno() == 77; }));
    EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
}

TEST_F(LoadingSceneTest, FirstStartWithoutANetworkLetsThePlayerGoOnAndAsksAgainNextTime)
{
    // Nothing listens on this port, so the connection itself fails, unlike the bad replies of the
    // test before.
    ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(testservers::unusedPort())));
    start();
    ASSERT_NO_FATAL_FAILURE(type("pig"));
    pressOk();
    ASSERT_TRUE(framewait::runUntilReply("the no-signal message", [&] { return nameMessage() == "圈外"; }));
    ASSERT_NE(nameButton(LoadingScene::kTagGoOn), nullptr);
    scenekit::tap(nameButton(LoadingScene::kTagGoOn));
    ASSERT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    // The name stays empty after going on, and that is why the next start asks again.
    EXPECT_EQ(storedName(), "");
    EXPECT_EQ(storedUno(), 0);

    restart();
    scenekit::run(1.2);
    EXPECT_NE(nameModal(), nullptr) << "registration is asked again at the next start";
}

TEST_F(LoadingSceneTest, OkIsIgnoredWhileTheRegistrationIsOnItsWay)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // The reply is held back for half a second, so the second and third press fall while the first
    // request is still open.
    fake.answer("9", 0.5);
    start();
    ASSERT_NO_FATAL_FAILURE(type("pig"));
    pressOk();
    pressOk();
    pressOk();
    ASSERT_TRUE(framewait::runUntilReply("player number 9", [&] { return storedUno() == 9; }));
    // Leaves time for a stray second request to reach the server before the count.
    scenekit::run(0.5);
    EXPECT_EQ(fake.count("/api/create_user.php"), 1);
}

TEST_F(LoadingSceneTest, GiftsForThePlayerAndForAllComeOneAfterAnotherAndArePaidOnce)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    server::SqliteStore db(real.dbPath);
    int uno = static_cast<int>(db.registerDevice("d", "alice"));
    db.addGift(uno, "Sorry one", "For the outage.", 100);
    db.addGift(uno, "Sorry two", "Once more.", 20);
    // User number 0 addresses the gift to everybody.
    db.addGift(0, "For everyone", "Thanks for playing.", 3);
    store()->setStringForKey("name", "alice");
    store()->setIntegerForKey("uno", uno);
    Util::setPoint(1000);
    start();
    EXPECT_EQ(nextGift(), (std::vector<std::string>{"Sorry one", "For the outage.", "点击画面继续"}));
    // The points are there while the popup still shows, before it is dismissed: 1000 + 100 = 1100.
    // With 20 and 3 more the sum ends at 1123.
    EXPECT_EQ(Util::getPoint(), 1100);
    scenekit::run(1.5);
    EXPECT_FALSE(movieShown()) << "the scene waits while a gift is shown";
    dismissGift();
    EXPECT_EQ(nextGift(), (std::vector<std::string>{"Sorry two", "Once more.", "点击画面继续"}));
    dismissGift();
    EXPECT_EQ(nextGift(), (std::vector<std::string>{"For everyone", "Thanks for playing.", "点击画面继续"}));
    dismissGift();
    EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    EXPECT_EQ(Util::getPoint(), 1123);
    // Both lists are empty for this player, so each gift was acknowledged and the restart below
    // has nothing left to pay.
    EXPECT_TRUE(db.ownGifts(uno).empty());
    EXPECT_TRUE(db.giftsToAll(uno).empty());

    restart();
    EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    EXPECT_EQ(Util::getPoint(), 1123);
}

// A data directory that takes no write (read-only, or a full disk): the nickname is not sent, so no start makes
// a new player on the server, and the player is told why once.
TEST_F(LoadingSceneTest, RegistrationThatCannotBeStoredSendsNothing)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    start();
    scenekit::run(1.1);
    ASSERT_NE(nameModal(), nullptr);
    // From here every write reports failure. The hook is set after the popup has opened, so the
    // writes of the first start itself still go through.
    engine::FileUtils::setWriteHook([](const char*, const std::string&) { return false; });
    ASSERT_NO_FATAL_FAILURE(type("kobo"));
    pressOk();
    scenekit::run(1.0);
    engine::FileUtils::setWriteHook(nullptr);
    EXPECT_EQ(real.accessLog().find("create_user"), std::string::npos);
    EXPECT_EQ(nameMessage(), "发生了错误。");
    EXPECT_TRUE(loading->isRegistering());
    // Either 0 or the -1 of a missing key will do, as long as no player number was kept.
    EXPECT_LE(storedUno(), 0) << "no user number";
    // The notice is searched for in the whole running scene, since it is separate from the popup's
    // own message.
    EXPECT_NE(scenekit::findLabel(engine::Director::getInstance()->getRunningScene(), SaveNotice::kText), nullptr);
}

// A gift whose payment cannot be stored is not shown and not acknowledged: the server keeps it for a later start.
TEST_F(LoadingSceneTest, GiftThatCannotBeStoredIsNeitherPaidNorAcknowledged)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    server::SqliteStore db(real.dbPath);
    int uno = static_cast<int>(db.registerDevice("d", "alice"));
    db.addGift(uno, "Sorry one", "For the outage.", 100);
    store()->setStringForKey("name", "alice");
    store()->setIntegerForKey("uno", uno);
    Util::setPoint(1000);
    // Set after the name, number and points are stored, so the first write to fail is one the
    // scene makes.
    engine::FileUtils::setWriteHook([](const char*, const std::string&) { return false; });
    start();
    EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    engine::FileUtils::setWriteHook(nullptr);
    EXPECT_EQ(Util::getPoint(), 1000);
    // The gift is still on the server, which lets the restart below, with writes working again,
    // show it and pay 1000 + 100.
    EXPECT_EQ(db.ownGifts(uno).size(), 1u);
    restart();
    EXPECT_EQ(nextGift(), (std::vector<std::string>{"Sorry one", "For the outage.", "点击画面继续"}));
    EXPECT_EQ(Util::getPoint(), 1100);
}

TEST_F(LoadingSceneTest, FailedAcknowledgementPaysOnceAndNeverHoldsTheGame)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // The number and the points arrive as JSON strings, not as JSON numbers.
    const std::string gift = R"([{"owabi_no":"5","title":"Sorry","message":"m","addpoint":"50"}])";
    fake.answerPath("/api/getowabi.php", {{gift}});
    fake.answerPath("/api/get_all_owabi.php", {{"[]"}});
    // The acknowledgement fails with status 500 while the own list still offers gift 5, so the
    // same gift comes back.
    fake.answerPath("/api/retowabi.php", {{"", 500}});
    store()->setStringForKey("name", "alice");
    store()->setIntegerForKey("uno", 4);
    start();
    EXPECT_EQ(nextGift(), (std::vector<std::string>{"Sorry", "m", "点击画面继续"}));
    EXPECT_EQ(Util::getPoint(), 50);
    // The number of the paid gift is stored on the device. That record, not the server's list,
    // prevents a second payment when the gift is offered again.
    EXPECT_EQ(store()->getStringForKey(LoadingScene::kCreditedOwnKey, ""), "5") << "kept before the acknowledgement";
    dismissGift();
    // Waiting for either outcome ends at once if the gift is shown again, and the next line then
    // names the fault instead of a timeout.
    EXPECT_TRUE(framewait::runUntilReply("the opening movie or a gift", [&] { return movieShown() || giftModal(); }));
    EXPECT_EQ(giftModal(), nullptr) << "the same gift again is not shown again";
    EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    EXPECT_EQ(Util::getPoint(), 50);

    // The next start: the server still has it. Acknowledged again, not paid, not shown.
    int acknowledged = fake.count("/api/retowabi.php");
    restart();
    EXPECT_TRUE(framewait::runUntilReply("the opening movie or a gift", [&] { return movieShown() || giftModal(); }));
    EXPECT_EQ(giftModal(), nullptr);
    EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    EXPECT_EQ(Util::getPoint(), 50);
    // The restart must send the acknowledgement again, or the server would go on offering the
    // gift.
    EXPECT_GT(fake.count("/api/retowabi.php"), acknowledged);
    EXPECT_EQ(fake.seen().back().body.find("uno=4"), 0u);
}

TEST_F(LoadingSceneTest, GiftsOfTheWrongShapeAreAcknowledgedButNotPaid)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    store()->setStringForKey("name", "alice");
    store()->setIntegerForKey("uno", 4);
    // Five amounts leave the 10 points as they are: letters, a negative, zero, a value beyond int,
    // and digits followed by a letter. The sixth is valid but 100 more than INT_MAX - 10 would
    // overflow, so the total stops at INT_MAX.
    struct Case {
        const char* addpoint;
        int before;
        int after;
    } cases[] = {
        {"abc", 10, 10},         {"-500", 10, 10}, {"0", 10, 10},
        {"99999999999", 10, 10}, {"12x", 10, 10},  {"100", INT_MAX - 10, INT_MAX},
    };
    int number = 1;
    for (const Case& c : cases) {
        // Each round gets its own starting points and a new gift number, 1 to 6, since a number
        // already credited would not be shown.
        Util::setPoint(c.before);
        std::string gift = R"([{"owabi_no":")" + std::to_string(number++) +
            R"(","title":"t\u0007","message":"m","addpoint":")" + c.addpoint + R"("}])";
        // The first reply holds the gift and the next is an empty list, because the scene asks
        // again after a gift.
        fake.answerPath("/api/getowabi.php", {{gift}, {"[]"}});
        fake.answerPath("/api/get_all_owabi.php", {{"[]"}});
        fake.answerPath("/api/retowabi.php", {{"1"}});
        restart();
        EXPECT_EQ(nextGift(), (std::vector<std::string>{"t", "m", "点击画面继续"})) << c.addpoint;
        dismissGift();
        EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); })) << c.addpoint;
        EXPECT_EQ(Util::getPoint(), c.after) << c.addpoint;
    }
    // One acknowledgement per case: a gift that pays nothing is still taken off the list.
    EXPECT_EQ(fake.count("/api/retowabi.php"), 6);
}

TEST_F(LoadingSceneTest, MaintenanceDownAndSilentServersEndTheGiftCheckQuietly)
{
    store()->setStringForKey("name", "alice");
    // A complete registration, so that each of the three starts goes to the gift check and not to
    // the popup.
    store()->setIntegerForKey("uno", 4);
    {
        FakeServer fake;
        ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
        fake.answerPath("/api/getowabi.php", {{"[]"}});
        // A bare number where a list belongs ends the check without a popup.
        fake.answerPath("/api/get_all_owabi.php", {{"-999"}});
        start();
        EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
        EXPECT_EQ(giftModal(), nullptr);
    }
    {
        ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(testservers::unusedPort())));
        restart();
        EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    }
    {
        FakeServer fake;
        ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
        // The client gives up after half a second, long before the reply that is held back for 30
        // seconds.
        ServerRequest::setTimeout(0.5);
        fake.answer("[]", 30);
        restart();
        EXPECT_TRUE(framewait::runUntilReply("the opening movie", [&] { return movieShown(); }));
    }
}
