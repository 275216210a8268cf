// The ranking popup over a scene: the top of a stage and the player's own place from the real server, the my-50
// toggle, the failure texts, closing once, and replies that arrive after the popup has gone.
#include <gtest/gtest.h>

#include "Classes/RankingPopup.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "server/SqliteStore.h"
#include "tests/FrameWait.h"
#include "tests/game/OnlineFixture.h"
#include "tests/game/SceneTestKit.h"
#include "tests/game/TestServers.h"

using testservers::FakeServer;
using testservers::RealServer;

namespace {

// Opens the popup on a plain scene and reads back what it shows through its node tags. Opening
// with a known user number asks for the player's own entry at once, then for the list; the toggle
// asks for a list again. Replies come in over real HTTP, so each test sets the base URL before
// opening and waits for a condition instead of a fixed time. RealServer checks true rankings,
// while FakeServer lets a test see request bodies and choose replies.
class RankingPopupTest : public OnlineFixture {
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        // The base may skip or fail, which only returns from its own SetUp(), so this one has to
        // stop by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(createGameTables());
        // Stage number 2 stands for world 1, area 1, stage 2. The popup finds the stage through
        // the stored number, and these three values turn up in the request bodies below.
        ASSERT_NO_FATAL_FAILURE(addStage({.no = 2, .world = 1, .area = 1, .stage = 2}));
        store()->setIntegerForKey("stage_no", 2);
        store()->setStringForKey("name", "alice");
        parent = runPlainScene();
    }

    engine::Node* open(const RankingPopup::Tags& tags = RankingPopup::kStoryMapTags)
    {
        // The fixture's own reference keeps the popup readable after it has left the scene, which
        // the late reply test relies on.
        popup = RankingPopup::show(parent, tags, [this] { ++closed; });
        return popup.get();
    }
    engine::ScrollView* list()
    {
        // The cast is unchecked and callers use the result directly, so call this only while a
        // popup is held.
        return static_cast<engine::ScrollView*>(scenekit::findTag(popup, RankingPopup::kTagScroll));
    }
    std::vector<std::string> listTexts() { return scenekit::texts(list()->getContainer()); }
    std::string ownEntry()
    {
        return static_cast<engine::Label*>(scenekit::findTag(popup, RankingPopup::kTagOwnEntry))->getString();
    }
    engine::Node* button(int tag)
    {
        // Looks only in the story map's menu. A popup opened with other tags needs its own lookup,
        // as the tests with kPuzzleTags do. Null for a missing button is a normal answer: it shows
        // that the toggle has changed.
        auto* menu = scenekit::findTag(popup, RankingPopup::kStoryMapTags.menu);
        return menu ? menu->getChildByTag(tag) : nullptr;
    }

    engine::Node* parent = nullptr;
    engine::RefPtr<engine::Node> popup;
    int closed = 0;
};

} // namespace

TEST_F(RankingPopupTest, TopOfTheStageAndTheOwnPlaceFromTheRealServer)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    // Opened on the same database file as the running server, so scores written here are what the
    // server ranks.
    server::SqliteStore db(real.dbPath);
    int carol = static_cast<int>(db.registerDevice("dc", "carol"));
    int alice = static_cast<int>(db.registerDevice("da", "alice"));
    int bob = static_cast<int>(db.registerDevice("db", "bob"));
    db.submitScore(carol, {1, 1, 2}, 5000);
    db.submitScore(alice, {1, 1, 2}, 4000);
    db.submitScore(bob, {1, 1, 2}, 300);
    db.submitScore(bob, {1, 1, 3}, 9999); // another stage
    // The stored user number decides whose place is asked for and whose row is red.
    store()->setIntegerForKey("uno", alice);

    ASSERT_TRUE(open());
    EXPECT_NE(scenekit::findLabel(popup, "alice顺位"), nullptr);
    // Three players with four texts each make twelve. The own entry comes by a separate request,
    // so both are waited for.
    ASSERT_TRUE(framewait::runUntilReply("twelve list texts and the own entry",
                                         [&] { return listTexts().size() == 12 && !ownEntry().empty(); }));
    // List scores are padded to seven characters, 5000 with three spaces and 300 with four, while
    // the own entry below shows its score unpadded.
    EXPECT_EQ(listTexts(),
              (std::vector<std::string>{"1位", "【", "   5000】", "carol", "2位", "【", "   4000】", "alice", "3位",
                                        "【", "    300】", "bob"}));
    EXPECT_EQ(ownEntry(), " 2位【4000】");
    auto* aliceName = scenekit::findLabel(list()->getContainer(), "alice");
    auto* carolName = scenekit::findLabel(list()->getContainer(), "carol");
    EXPECT_EQ(aliceName->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(carolName->getColor(), engine::Color3B(125, 82, 36));
    EXPECT_GT(carolName->getPositionY(), aliceName->getPositionY()) << "rows stack downward";
    // Two requests run, but the indicator is shown and hidden once.
    EXPECT_EQ(count("show_indicator"), 1);
    EXPECT_EQ(count("hide_indicator"), 1);
    EXPECT_NE(real.accessLog().find("/api/get_ranking.php"), std::string::npos);
}

TEST_F(RankingPopupTest, MyFiftyToggleAsksTheRanksAroundThePlayer)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    fake.answer(R"([{"rank":"7","uno":"3","name":"me","score":"120"}])");
    store()->setIntegerForKey("uno", 3);
    open();
    ASSERT_TRUE(framewait::runUntilReply("the second request and a list", [&] {
        return fake.count("/api/get_ranking.php") == 2 && !listTexts().empty();
    }));
    // Button 52 is the toggle to the player's own surroundings. A tap replaces it with 51, which
    // leads back to the top, so exactly one of them is expected at a time.
    ASSERT_NE(button(52), nullptr);
    scenekit::tap(button(52));
    ASSERT_TRUE(framewait::runUntilReply("the third request", [&] { return fake.count("/api/get_ranking.php") == 3; }));
    EXPECT_EQ(button(52), nullptr);
    ASSERT_NE(button(51), nullptr);
    scenekit::run(0.3);
    scenekit::tap(button(51));
    ASSERT_TRUE(
        framewait::runUntilReply("the fourth request", [&] { return fake.count("/api/get_ranking.php") == 4; }));
    // The bodies in order of arrival: the own place, the top from 0, the ranks around the player,
    // then the top again. The third is told from the first only by my50=1.
    auto seen = fake.seen();
    EXPECT_EQ(seen[0].body, "world=1&area=1&stage=2&uno=3"); // the own entry, at once
    EXPECT_EQ(seen[1].body, "world=1&area=1&stage=2&from=0");
    EXPECT_EQ(seen[2].body, "world=1&area=1&stage=2&uno=3&my50=1");
    EXPECT_EQ(seen[3].body, "world=1&area=1&stage=2&from=0");
    ASSERT_NE(button(52), nullptr);
}

TEST_F(RankingPopupTest, WithoutAUserNumberOnlyTheListIsAsked)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    fake.answer("[]");
    open();
    ASSERT_TRUE(framewait::runUntilReply("the first request", [&] { return fake.count("/api/get_ranking.php") == 1; }));
    // Half a second more gives an unwanted second request time to arrive before the count is
    // checked.
    scenekit::run(0.5);
    ASSERT_EQ(fake.seen().size(), 1u);
    EXPECT_EQ(fake.seen()[0].body, "world=1&area=1&stage=2&from=0");
}

TEST_F(RankingPopupTest, AStageNobodyHasPlayedSaysSoInsteadOfABlankList)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    // The player is registered but has no score, so the list stays empty although the user number
    // is known.
    store()->setIntegerForKey("uno", static_cast<int>(server::SqliteStore(real.dbPath).registerDevice("da", "alice")));
    open();
    ASSERT_TRUE(framewait::runUntilReply("a list", [&] { return !listTexts().empty(); }));
    EXPECT_EQ(listTexts(), std::vector<std::string>{RankingPopup::kNoRecords});
}

TEST_F(RankingPopupTest, DownServerAndMaintenanceShowTheirTexts)
{
    // Nothing listens on this port, so the connection itself fails rather than the reply.
    ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(testservers::unusedPort())));
    store()->setIntegerForKey("uno", 5);
    open();
    ASSERT_TRUE(framewait::runUntilReply("a list", [&] { return !listTexts().empty(); }));
    EXPECT_EQ(listTexts(), std::vector<std::string>{RankingPopup::kTransportFailed});
    // The own entry stays blank on failure; only the list carries the text.
    EXPECT_EQ(ownEntry(), "");

    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    server::SqliteStore(real.dbPath).setMaintenance(true);
    // The popup is still the one opened against the dead port. The toggle makes it ask again, and
    // this request goes to the new base URL.
    scenekit::tap(button(52));
    // Waits for the exact text, because a list that is merely not empty could still be showing the
    // earlier failure.
    ASSERT_TRUE(framewait::runUntilReply(
        "the maintenance notice", [&] { return listTexts() == std::vector<std::string>{RankingPopup::kMaintenance}; }));
    scenekit::tap(button(10));
    // Time for the popup to leave the screen; the callback is checked only after that.
    scenekit::run(0.6);
    EXPECT_EQ(closed, 1);
}

TEST_F(RankingPopupTest, GarbageRepliesShowNoRowsAndNoGarbage)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    store()->setIntegerForKey("uno", 5);
    // The cases go from no JSON at all to well-formed JSON of the wrong shape. An object instead
    // of an array counts as no records, while entries that are not objects become rows with 0 and
    // no name. A rank too large for an int reads as 0, a negative score is kept, and control
    // characters are dropped from the name. Status 500 counts as a failure even with a valid empty
    // list.
    struct Case {
        FakeServer::Answer answer;
        std::vector<std::string> rows;
    } cases[] = {
        {{"<html><body>502 Bad Gateway</body></html>", 200, 0, "text/html"}, {RankingPopup::kNoRecords}},
        {{R"({"rank":"1","name":"x"})"}, {RankingPopup::kNoRecords}},
        {{"[1,2,[3]]"}, {"0位", "【", "      0】", ""}},
        {{R"([{"rank":"99999999999","score":"-5","name":"a\u0000\u001b[2Jb"}])"}, {"0位", "【", "     -5】", "a[2Jb"}},
        {{"[]", 500}, {RankingPopup::kTransportFailed}},
    };
    for (const Case& c : cases) {
        fake.answer(c.answer);
        // Lets go of the previous case's popup before the next one opens.
        popup = nullptr;
        // Counted before opening: the first request can reach the server before open() returns.
        size_t asked = fake.seen().size() + 2;
        open();
        ASSERT_TRUE(framewait::runUntilReply("the server to see every request", [&] {
            return fake.seen().size() == asked;
        })) << c.answer.body;
        // Seen by the server is not yet answered here: wait for both replies to reach the popup.
        ASSERT_TRUE(framewait::runUntilReply("every reply to reach the popup", [] {
            return engine::HttpClient::getInstance()->pendingCount() == 0;
        })) << c.answer.body;
        scenekit::run(0.1);
        std::vector<std::string> shown = listTexts();
        // A reply with several entries can fill several rows; only the first row is compared.
        if (c.rows.size() == 4 && shown.size() > 4)
            shown.resize(4);
        EXPECT_EQ(shown, c.rows) << c.answer.body;
        // The same garbage answers the own entry's request, so that label must be free of the
        // escape character as well.
        EXPECT_TRUE(ownEntry().find('\x1b') == std::string::npos);
        scenekit::tap(button(10));
        scenekit::run(0.6);
    }
}

TEST_F(RankingPopupTest, CloseActsOnceAndALateOwnEntryIsDropped)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // The reply is held back 0.8 s, long enough for the popup to be closed before it arrives.
    fake.answerPath("/api/get_ranking.php", {{R"([{"rank":"4","uno":"5","score":"77"}])", 200, 0.8}});
    store()->setIntegerForKey("uno", 5);
    open(RankingPopup::kPuzzleTags);
    scenekit::run(0.2); // still sliding in; the own entry is on its way
    auto* menu = scenekit::findTag(popup, RankingPopup::kPuzzleTags.menu);
    ASSERT_NE(menu, nullptr);
    engine::Node* close = menu->getChildByTag(RankingPopup::kPuzzleTags.close);
    ASSERT_NE(close, nullptr);
    scenekit::tap(close);
    // The second tap comes while the first is still closing the popup and must not run the
    // callback again.
    scenekit::tap(close);
    ASSERT_TRUE(framewait::runUntilReply("the popup to close", [&] { return closed > 0; }));
    EXPECT_EQ(popup->getParent(), nullptr);
    // Without this wait the empty own entry below would prove nothing, as the late reply might not
    // have arrived yet.
    ASSERT_TRUE(framewait::runUntilReply("every reply to reach the game",
                                         [&] { return engine::HttpClient::getInstance()->pendingCount() == 0; }));
    scenekit::run(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ownEntry(), "");
    EXPECT_EQ(fake.count("/api/get_ranking.php"), 1) << "the list is not asked once the popup has closed";
}

TEST_F(RankingPopupTest, ALongNicknameKeepsClearOfTheCloseButtonAndNoRowHidesBehindTheToggle)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // A three-digit rank, a six-digit score and a long name make a wide row, and the same name is
    // stored for the title.
    fake.answer(R"([{"rank":"100","uno":"3","name":"猪猪猪猪猪猪猪猪猪猪","score":"999999"}])");
    store()->setStringForKey("name", "猪猪猪猪猪猪猪猪猪猪");
    store()->setIntegerForKey("uno", 3);
    // The small screen's own proportions: its pictures against a 320-point width.
    engine::Director::getInstance()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    const RankingPopup::Tags cases[] = {RankingPopup::kStoryMapTags, RankingPopup::kPuzzleTags};
    for (const auto& tags : cases) {
        SCOPED_TRACE(tags.close);
        // This loop never taps close, so the previous popup has to be taken off the scene by hand.
        if (popup)
            popup->removeFromParent();
        open(tags);
        // One row of four texts: measure only once the reply has filled the list.
        ASSERT_TRUE(framewait::runUntilReply("four list texts", [&] { return listTexts().size() == 4; }));
        auto* menu = scenekit::findTag(popup, tags.menu);
        const engine::Rect title = scenekit::screenBox(scenekit::findTag(popup, RankingPopup::kTagTitle));
        const engine::Rect close = scenekit::screenBox(menu->getChildByTag(tags.close));
        const engine::Rect toggle = scenekit::screenBox(menu->getChildByTag(tags.my50));
        const engine::Rect view = scenekit::screenBox(list());
        EXPECT_FALSE(scenekit::overlap(title, close));
        EXPECT_FALSE(scenekit::overlap(toggle, view));
        const engine::Rect name =
            scenekit::screenBox(scenekit::findLabel(list()->getContainer(), "猪猪猪猪猪猪猪猪猪猪"));
        // The name must end inside the list's visible box, or its last characters would be cut
        // off.
        EXPECT_LE(name.getMaxX(), view.getMaxX());
    }
}
