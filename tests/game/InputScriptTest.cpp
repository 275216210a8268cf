// The --script reader: each line form, drags spread over frames, bad lines named by number, playback by game time.
#include "host/InputScript.h"

#include <gtest/gtest.h>

using Kind = InputScript::Step::Kind;

// Four command lines give five steps, because a touch is split into a press and a later lift. The
// comment line and the blank line give none, and the comment after "escape" is cut off before the
// key is read.
TEST(InputScript, EachLineFormBecomesItsSteps)
{
    std::string error;
    auto script = InputScript::parse("# warm up\n"
                                     "\n"
                                     "1.5 touch 160 240\n"
                                     "3.0 key escape   # back\n"
                                     "4 screenshot shot.png\n"
                                     "4 dump tree.txt\n",
                                     error);
    ASSERT_TRUE(script) << error;
    const auto& s = script->steps();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].kind, Kind::Down);
    EXPECT_DOUBLE_EQ(s[0].time, 1.5);
    EXPECT_EQ(s[0].at, engine::Point(160, 240));
    EXPECT_EQ(s[1].kind, Kind::Up);
    EXPECT_GT(s[1].time, 1.5);
    EXPECT_EQ(s[2].kind, Kind::Key);
    EXPECT_TRUE(s[2].key.is(engine::Key::Escape));
    EXPECT_EQ(s[3].kind, Kind::Screenshot);
    EXPECT_EQ(s[3].file, "shot.png");
    EXPECT_EQ(s[4].kind, Kind::Dump); // same time: the written order holds
    EXPECT_DOUBLE_EQ(script->endTime(), 4);
}

// A drag becomes a press, one move per frame and a lift. 0.2 s at 60 frames a second is 12 moves,
// so the steps number 1 + 12 + 1 = 14, and index 12 is the last move.
TEST(InputScript, DragMovesEveryFrameAndEndsAtItsGoal)
{
    std::string error;
    auto script = InputScript::parse("2.0 drag 100 100 140 80 0.2\n", error);
    ASSERT_TRUE(script) << error;
    const auto& s = script->steps();
    ASSERT_EQ(s.size(), 14u); // down, 12 moves (0.2 s of 1/60 s frames), up
    EXPECT_EQ(s.front().kind, Kind::Down);
    EXPECT_EQ(s.front().at, engine::Point(100, 100));
    // The first and last steps are left out, being the press and the lift. Going from x 100 to 140
    // in 12 moves, each step must lie further right than the one before it.
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        EXPECT_EQ(s[i].kind, Kind::Move);
        EXPECT_GT(s[i].at.x, s[i - 1].at.x);
        EXPECT_GE(s[i].time, s[i - 1].time);
    }
    EXPECT_EQ(s[12].at, engine::Point(140, 80));
    EXPECT_EQ(s.back().kind, Kind::Up);
    EXPECT_EQ(s.back().at, engine::Point(140, 80));
    EXPECT_NEAR(s.back().time, 2.2, 1e-9);
}

// Modifiers may be written in any order, as "shift+ctrl+7" shows, and letters and digits are keys
// named by their own character. Each line must give a single step, unlike a touch.
TEST(InputScript, KeyStepsNameAKeyWithItsModifiers)
{
    using engine::Key;
    const struct {
        const char* name;
        Key key;
        bool ctrl, alt, shift;
    } cases[] = {
        {"escape", Key::Escape, false, false, false},  {"return", Key::Return, false, false, false},
        {"space", Key::Space, false, false, false},    {"tab", Key::Tab, false, false, false},
        {"left", Key::Left, false, false, false},      {"right", Key::Right, false, false, false},
        {"up", Key::Up, false, false, false},          {"down", Key::Down, false, false, false},
        {"f11", Key::F11, false, false, false},        {"ctrl+s", Key('s'), true, false, false},
        {"ctrl+z", Key('z'), true, false, false},      {"alt+return", Key::Return, false, true, false},
        {"ctrl+shift+z", Key('z'), true, false, true}, {"shift+ctrl+7", Key('7'), true, false, true},
    };
    for (const auto& c : cases) {
        std::string error;
        auto script = InputScript::parse(std::string("1 key ") + c.name + "\n", error);
        ASSERT_TRUE(script) << c.name << ": " << error;
        ASSERT_EQ(script->steps().size(), 1u);
        const engine::KeyPress& k = script->steps()[0].key;
        EXPECT_EQ(k.key, c.key) << c.name;
        EXPECT_EQ(k.ctrl, c.ctrl) << c.name;
        EXPECT_EQ(k.alt, c.alt) << c.name;
        EXPECT_EQ(k.shift, c.shift) << c.name;
        // The name read back parses to the same press, so a dumped press can be replayed.
        EXPECT_EQ(engine::parseKeyPress(engine::keyPressName(k)), k) << c.name;
    }
}

TEST(InputScript, BadLinesAreRejectedWithTheirNumber)
{
    // A missing name, an unknown key, an unknown modifier, a modifier without a key and a surplus
    // word share this one message.
    const char* kKeyError = "line 1: key takes a NAME: escape, return, space, tab, left, right, up, down, f1 to f12, "
                            "a letter or digit, after modifiers such as ctrl+ alt+ shift+";
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"touch 1 2\n", "line 1: expected a time and a word"},
        {"1.0\n", "line 1: expected a time and a word"},
        {"-1 touch 1 2\n", "line 1: expected a time and a word"},
        {"1.0 touch 1\n", "line 1: touch takes X Y"},
        {"1.0 touch 1 2 3\n", "line 1: touch takes X Y"},
        {"\n1.0 drag 1 2 3 4\n", "line 2: drag takes X1 Y1 X2 Y2 SECONDS"},
        {"1.0 drag 1 2 3 4 -1\n", "line 1: drag takes X1 Y1 X2 Y2 SECONDS"},
        {"1.0 key enter\n", kKeyError},
        {"1.0 key\n", kKeyError},
        {"1.0 key ctrl+\n", kKeyError},
        {"1.0 key super+s\n", kKeyError},
        {"1.0 key f13\n", kKeyError},
        {"1.0 key ctrl+s x\n", kKeyError},
        {"1.0 screenshot\n", "line 1: screenshot takes a FILE"},
        {"1 touch 1 2\n2 jump\n", "line 2: unknown word 'jump'"},
        {"nan touch 1 2\n", "line 1: expected a time and a word"},
        {"1.0 tap\n", "line 1: tap takes a TAG"},
        {"1.0 tap 24 25\n", "line 1: tap takes a TAG"},
        {"1.0 tap ok\n", "line 1: tap takes a TAG"},
        {"1.0 text\n", "line 1: text takes a STRING"},
        {"1.0 waitfor 24\n", "line 1: waitfor takes a TAG and SECONDS"},
        {"1.0 waitfor 24 0\n", "line 1: waitfor takes a TAG and SECONDS"},
        {"1.0 play greedy\n", "line 1: play takes nothing or a number of MOVES"},
        {"1.0 play 0\n", "line 1: play takes nothing or a number of MOVES"},
        {"1.0 play 3 4\n", "line 1: play takes nothing or a number of MOVES"},
        {"1.0 quit now\n", "line 1: quit takes nothing"},
        {"1.0 sleep\n", "line 1: sleep takes SECONDS"},
        {"1.0 sleep -2\n", "line 1: sleep takes SECONDS"},
        {"1.0 waitscene PuzzleScene\n", "line 1: waitscene takes a SCENE and SECONDS"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // A script file that cannot be read is reported by its path, without a line number, since no
    // line was ever parsed.
    std::string error;
    EXPECT_FALSE(InputScript::load("/no/such/script.txt", error));
    EXPECT_EQ(error, "cannot read /no/such/script.txt");
}

// The lift belongs shortly after the press at 0.5, so the call at 1.0 finds three steps due and
// must play them in order: lift, key, screenshot. Repeating the call at the same time must add
// nothing.
TEST(InputScript, PlaybackDeliversEachStepOnceWhenItsTimeComes)
{
    std::string error;
    auto script = InputScript::parse("0.5 touch 10 20\n1.0 key escape\n1.0 screenshot a.png\n", error);
    ASSERT_TRUE(script);
    std::vector<std::string> log;
    InputScript::Actions actions;
    actions.touch = [&](int, engine::Point at, Kind k) {
        log.push_back((k == Kind::Down ? "down " : "up ") + std::to_string(int(at.x)));
    };
    actions.key = [&](const engine::KeyPress& k) { log.push_back(engine::keyPressName(k)); };
    actions.screenshot = [&](const std::string& f) { log.push_back("shot " + f); };
    script->playDue(0.4, actions);
    EXPECT_TRUE(log.empty());
    // screenshotDue() only asks and plays nothing, so it is called before playDue() for the same
    // time; afterwards the step would already be used up.
    EXPECT_FALSE(script->screenshotDue(0.9));
    script->playDue(0.5, actions);
    EXPECT_EQ(log, std::vector<std::string>{"down 10"});
    EXPECT_TRUE(script->screenshotDue(1.0));
    script->playDue(1.0, actions);
    script->playDue(1.0, actions);
    EXPECT_EQ(log, (std::vector<std::string>{"down 10", "up 10", "escape", "shot a.png"}));
    EXPECT_TRUE(script->finished());
}

// The node is looked up when the tap is played, not when the script is read. The log holds "locate
// 24" once, so the lift at 1.05 reuses the point found for the press. In a text line "#" is part
// of the text and starts no comment.
TEST(InputScript, TapTouchesTheLocatedNodeAndTextIsTheWholeRestOfTheLine)
{
    std::string error;
    auto script = InputScript::parse("1.0 tap 24\n2.0 text 小猪 # 1\n", error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> log;
    InputScript::Actions actions;
    actions.touch = [&](int, engine::Point at, Kind k) {
        log.push_back((k == Kind::Down ? "down " : "up ") + std::to_string(int(at.x)) + "," +
                      std::to_string(int(at.y)));
    };
    actions.locate = [&](int tag) -> std::optional<engine::Point> {
        log.push_back("locate " + std::to_string(tag));
        return engine::Point(30, 40);
    };
    // Returning true tells the player that the text was taken; the test after this one returns
    // false to provoke the error.
    actions.type = [&](const std::string& text) {
        log.push_back("type " + text);
        return true;
    };
    script->playDue(1.0, actions);
    EXPECT_EQ(log, (std::vector<std::string>{"locate 24", "down 30,40"}));
    script->playDue(1.04, actions);
    EXPECT_EQ(log.size(), 2u);
    script->playDue(1.05, actions);
    script->playDue(2.0, actions);
    EXPECT_EQ(log, (std::vector<std::string>{"locate 24", "down 30,40", "up 30,40", "type 小猪 # 1"}));
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(script->error(), "");
}

// One call at time 5 finds both lines due, but the failure of the first must keep the second from
// being played. The error gives the time with two decimals, so 0.5 is reported as 0.50.
TEST(InputScript, AStepThatCannotBePlayedStopsThePlaybackWithItsReason)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1.25 tap 24\n2 key escape\n", "tap 24 at 1.25 s: no visible node with that tag"},
        {"0.5 text abc\n2 key escape\n", "text at 0.50 s: no edit box has the focus"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto script = InputScript::parse(c.text, error);
        ASSERT_TRUE(script) << error;
        int backs = 0;
        InputScript::Actions actions;
        actions.locate = [](int) { return std::optional<engine::Point>(); };
        actions.type = [](const std::string&) { return false; };
        actions.key = [&](const engine::KeyPress&) { ++backs; };
        script->playDue(5, actions);
        EXPECT_EQ(script->error(), c.error) << c.text;
        EXPECT_EQ(backs, 0) << c.text;
    }
}

// The wait starts at 1.0 and its node appears at 4.0, so the steps behind it move by 3 s: the
// press from 1.5 to 4.5, and its lift from 1.55 to 4.55. Without that shift they would all fall
// due at once when the wait ends.
TEST(InputScript, WaitForHoldsEveryLaterStepUntilItsNodeIsOnScreen)
{
    std::string error;
    auto script = InputScript::parse("0.5 play 3\n1.0 waitfor 7 10\n1.5 touch 1 2\n1.5 screenshot s.png\n", error);
    ASSERT_TRUE(script) << error;
    bool shown = false;
    std::vector<std::string> log;
    InputScript::Actions actions;
    actions.play = [&](int moves) { log.push_back("play " + std::to_string(moves)); };
    actions.touch = [&](int, engine::Point, Kind k) { log.push_back(k == Kind::Down ? "down" : "up"); };
    actions.locate = [&](int) { return shown ? std::optional<engine::Point>(engine::Point(1, 1)) : std::nullopt; };
    // Several calls pass while the node is missing. The log must still hold a single "play 3", as
    // the step before the wait is done and those after it are held back.
    for (double now : {0.5, 1.0, 2.0, 3.9})
        script->playDue(now, actions);
    EXPECT_EQ(log, std::vector<std::string>{"play 3"});
    EXPECT_FALSE(script->screenshotDue(3.9)); // the shot after the wait is not due while it holds
    EXPECT_TRUE(script->hasScreenshots());
    shown = true;
    script->playDue(4.0, actions);              // found after 3 s of waiting: every later step is 3 s later
    EXPECT_NEAR(script->endTime(), 4.55, 1e-9); // the touch's lift, 0.05 s after it
    // Just before the shifted time of 4.5: the wait is over, yet the touch still keeps its half
    // second of distance from it.
    script->playDue(4.4, actions);
    EXPECT_EQ(log, std::vector<std::string>{"play 3"});
    EXPECT_TRUE(script->screenshotDue(4.5));
    script->playDue(4.5, actions);
    EXPECT_EQ(log, (std::vector<std::string>{"play 3", "down"}));
    EXPECT_EQ(script->error(), "");
}

// Both kinds of wait start at 2 and allow 5 s, so they run out at 7. The key at 3 is held back by
// the wait and must not be played after the failure either.
TEST(InputScript, WaitsGiveUpAfterTheirTimeout)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"2 waitfor 24 5\n3 key escape\n", "waitfor 24 from 2.00 s: not on screen after 5 s"},
        {"2 waitscene StoryMapScene 5\n3 key escape\n", "waitscene StoryMapScene from 2.00 s: not on screen after 5 s"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto script = InputScript::parse(c.text, error);
        ASSERT_TRUE(script) << error;
        int backs = 0;
        InputScript::Actions actions;
        actions.locate = [](int) { return std::optional<engine::Point>(); };
        actions.sceneName = [] { return std::string("PuzzleScene"); };
        actions.key = [&](const engine::KeyPress&) { ++backs; };
        // Advances in half seconds from 2 to 7.5, which takes the time just past the limit at 7.
        // The calls go on after the wait has failed, so a key released late would be counted.
        for (double now = 2; now < 7.6; now += 0.5)
            script->playDue(now, actions);
        EXPECT_EQ(script->error(), c.error);
        EXPECT_EQ(backs, 0);
    }
}

// The key has the same time as the wait, so the written order alone puts it behind. It stays held
// at 1 and 5 while another scene runs, well within the 30 s allowed.
TEST(InputScript, WaitSceneGoesOnOnceThatSceneRuns)
{
    std::string error;
    auto script = InputScript::parse("1 waitscene MenuScene 30\n1 key escape\n", error);
    ASSERT_TRUE(script) << error;
    std::string scene = "MovieScene";
    int backs = 0;
    InputScript::Actions actions;
    actions.sceneName = [&] { return scene; };
    actions.key = [&](const engine::KeyPress&) { ++backs; };
    script->playDue(1, actions);
    script->playDue(5, actions);
    EXPECT_EQ(backs, 0);
    scene = "MenuScene";
    // A single call both ends the wait and plays the key behind it, because the key's time moves
    // along to 6, which is now.
    script->playDue(6, actions);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(script->finished());
}
