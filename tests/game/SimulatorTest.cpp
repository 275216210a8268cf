// The stage simulator: plays end as the turn cycle decides, the report's figures match a replay of every traced play,
// the players pick only possible moves and the greedy one takes the biggest.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Clock.h"
#include "engine/UserDefault.h"
#include "host/HostRun.h"
#include "host/InputScript.h"
#include "host/Simulator.h"
#include "host/StagePlayer.h"
#include "host/StageReport.h"
#include "tests/game/BoardWorld.h"

namespace {

// Runs the stage simulator and its players on a small test world, and checks their results by
// independent means. A simulated play leaves a PlayResult and a trace file; replay() feeds that
// trace to the real host, and the replayed results are folded into a second report that must equal
// the simulator's own. The StageReport tests need no world and check the figures and the CSV form
// by themselves. The player tests start a stage on a drawn board and compare the moves offered and
// chosen with what the scene counts as possible.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.setUp()) << world.m_error; }
    void TearDown() override { world.tearDown(); }

    // Replays a traced play the way `grumbo --stage N --clock T --script FILE` does: its final score and clear.
    PlayResult replay(int stage, int64_t clock, const std::string& trace)
    {
        // The simulator has already used the shared Director, so it is reset before the host runs
        // a scene of its own.
        engine::Director::getInstance()->reset();
        // These flags live in the shared UserDefault and would carry over into the replay, so they
        // are switched off before the scene starts.
        for (const char* key : {"inoshishi", "bom", "kinchoki"}) {
            engine::UserDefault::getInstance()->setBoolForKey(key, false);
        }
        // The replay needs the clock value of the traced play, set before the scene is made; with
        // another value the same drags could meet a different board.
        engine::Clock::set(clock);
        // The stage number reaches the scene through UserDefault, as startedScene is not given it.
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", stage);
        HostRunOptions options;
        options.headless = true;
        options.writableDir = world.m_dir + "/";
        std::string error;
        options.script = InputScript::load(trace, error);
        // EXPECT and not ASSERT, because gtest's fatal assertions can't be used in a function that
        // returns a value.
        EXPECT_TRUE(options.script) << error;
        EXPECT_EQ(runHost(std::move(options),
                          [] { engine::Director::getInstance()->runWithScene(PuzzleScene::startedScene(false, 0)); }),
                  0);
        PlayResult result;
        PuzzleScene* puzzle = PuzzleScene::running();
        EXPECT_TRUE(puzzle);
        if (puzzle) {
            const auto& calls = puzzle->getStageEndCalls();
            result.score = puzzle->getScore();
            // A clear is recognised by the clear popup among the stage's end calls. Score and
            // clear are the two fields filled here; the others keep their defaults.
            result.cleared = std::find(calls.begin(), calls.end(), "showClearPopup") != calls.end();
        }
        return result;
    }

    // A file that can't be opened gives an empty string, so a missing trace shows up as zero drags
    // in the checks.
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    boardtest::BoardWorld world;
};

TEST_F(SimulatorTest, PlaysASmallStageToItsEndAndEveryTracedPlayReplaysToTheSameScore)
{
    StageRow row;
    row.moves = 3;
    ASSERT_TRUE(world.writeStage(row, "")) << world.m_error;
    Simulator::Settings settings;
    settings.plays = 3;
    settings.trace = world.m_dir + "/trace";
    std::vector<PlayResult> plays;
    // Returns the combined report and also fills plays with the single results, which are needed
    // to replay each one.
    StageReport report = Simulator::playStage(row.no, settings, &plays);

    ASSERT_EQ(plays.size(), 3u);
    std::vector<PlayResult> replayed;
    for (const PlayResult& play : plays) {
        SCOPED_TRACE(play.clock);
        // A score stage is judged when its moves are spent: cleared at the target score, else out of moves.
        EXPECT_EQ(play.movesUsed, 3);
        // 1000 is the target score of this stage, and the lowest of the three thresholds given to
        // the report below.
        EXPECT_EQ(play.cleared, play.score >= 1000);
        EXPECT_EQ(play.over, play.cleared ? PlayResult::Over::None : PlayResult::Over::NoMove);
        std::string trace = Simulator::tracePathOf(settings, play.clock);
        std::string script = readFile(trace);
        size_t drags = 0;
        // Each search begins one character after the last hit, so no drag is counted twice.
        for (size_t at = script.find(" drag "); at != std::string::npos; at = script.find(" drag ", at + 1)) {
            drags++;
        }
        EXPECT_EQ(drags, 3u) << script;
        // A lost play declines the continue offer on its popup, as a player would.
        EXPECT_EQ(script.find(" tap 38") != std::string::npos, !play.cleared) << script;
        // Starts from a copy because the replay yields score and clear alone; moves, shuffles and
        // the way the play ended are taken from the original.
        PlayResult again = play;
        PlayResult seen = replay(row.no, play.clock, trace);
        again.score = seen.score;
        again.cleared = seen.cleared;
        EXPECT_EQ(again.score, play.score) << script;
        EXPECT_EQ(again.cleared, play.cleared);
        EXPECT_NE(readFile(trace + ".end.json").find("\"score\": " + std::to_string(play.score)), std::string::npos);
        replayed.push_back(again);
    }
    // Comparing whole CSV rows checks all the figures at once, as the row is what the report
    // writes out.
    EXPECT_EQ(report.csvRow(), StageReport::of(row.no, replayed, 1000, 2000, 3000).csvRow());
    EXPECT_EQ(report.plays, 3);
}

// Quartiles interpolate between sorted scores; thresholds count plays whose final score reached them.
TEST(StageReport, FiguresOfPlays)
{
    // The third case has no plays at all: mean, quartiles and pass rate must come out as 0 instead
    // of dividing by zero.
    struct Case {
        int id;
        std::vector<int> scores;
        std::vector<bool> cleared;
        const char* row; // stage,plays,clears,pass,mean,q1,median,q3,moves,min,mid,max,shuffles,over x3
    } cases[] = {
        {1,
         {400, 100, 300, 200},
         {true, false, true, false},
         "7,4,2,0.5000,250.0,175.0,250.0,325.0,2.00,2,1,0,4,2,0,0"},
        {2, {500}, {true}, "7,1,1,1.0000,500.0,500.0,500.0,500.0,2.00,1,1,1,1,0,0,0"},
        {3, {}, {}, "7,0,0,0.0000,0.0,0.0,0.0,0.0,0.00,0,0,0,0,0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<PlayResult> plays;
        for (size_t i = 0; i < c.scores.size(); i++) {
            PlayResult p;
            p.score = c.scores[i];
            p.cleared = c.cleared[i];
            // The same two moves and one shuffle for each play, so four plays give a mean of 2.00
            // moves and a total of 4 shuffles.
            p.movesUsed = 2;
            p.shuffles = 1;
            p.over = p.cleared ? PlayResult::Over::None : PlayResult::Over::NoMove;
            plays.push_back(p);
        }
        // Case 1 sorts to 100, 200, 300, 400. The lower quartile lies at position 0.75, so 100 +
        // 0.75 * 100 = 175, and the upper at 2.25, so 325. Of the thresholds 250, 350 and 450, two
        // scores reach the first, one the second and none the third.
        StageReport r = StageReport::of(7, plays, 250, 350, 450);
        EXPECT_EQ(r.csvRow(), c.row);
        // Sends the row through the parser and back; equal text means that nothing the row holds
        // is lost on the way.
        std::optional<StageReport> back = StageReport::parseCsvRow(r.csvRow());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->csvRow(), r.csvRow());
    }
}

TEST(StageReport, RefusesRowsThatAreNotReports)
{
    // A report row has 16 fields. The first three lines have fewer, the fourth has 16 but ends in
    // a letter, and the last has 17 numbers.
    for (const char* line : {"", "stage,plays", "1,2,3", "1,2,3,0.5,1,2,3,4,5,6,7,8,9,10,11,x",
                             "1,2,3,0.5,1,2,3,4,5,6,7,8,9,10,11,12,13"}) {
        EXPECT_FALSE(StageReport::parseCsvRow(line)) << line;
    }
    EXPECT_EQ(std::string(StageReport::csvHeader()).substr(0, 22), "stage,plays,clears,pas");
}

// The players see the board as drawn; the greedy one takes the move that takes the most off it.
TEST_F(SimulatorTest, GreedyTakesTheBiggestSwapAndBothPlayOnlyPossibleMoves)
{
    // Moving the 1 at (2,1) up makes five 1s in row 2; every other swap makes three at most.
    const char* board = "3 4 5 3 4 5 3\n"
                        "4 5 3 4 5 3 4\n"
                        "5 3 4 5 3 4 5\n"
                        "3 4 5 3 4 5 3\n"
                        "1 1 4 1 1 5 3\n"
                        "5 3 1 4 3 4 5\n"
                        "3 4 5 3 4 5 4\n";
    ASSERT_TRUE(world.startStage(StageRow{}, board)) << world.m_error;
    PuzzleScene& puzzle = *world.m_puzzle;
    std::vector<StagePlayer::Move> moves = StagePlayer::possibleMoves(puzzle);
    ASSERT_FALSE(moves.empty());
    // Checks both directions of each pair, since a swap is possible as soon as either of its two
    // blocks gains by it.
    for (const StagePlayer::Move& m : moves) {
        int a = puzzle.getTag(m.x1, m.y1);
        int b = puzzle.getTag(m.x2, m.y2);
        EXPECT_TRUE(puzzle.scanSameTypeBlockNextCheck(a, b, false) || puzzle.scanSameTypeBlockNextCheck(b, a, false))
            << m.x1 << "," << m.y1 << " " << m.x2 << "," << m.y2;
    }
    // And every swap the scene counts as possible is offered.
    size_t counted = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            // Looks right and up only, so each pair of neighbours is counted once: 84 pairs on a
            // board of 7 by 7.
            for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                if (nx > 6 || ny > 6) {
                    continue;
                }
                int a = puzzle.getTag(x, y);
                int b = puzzle.getTag(nx, ny);
                counted +=
                    puzzle.scanSameTypeBlockNextCheck(a, b, false) || puzzle.scanSameTypeBlockNextCheck(b, a, false);
            }
        }
    }
    // The loop above showed that the offered moves are all possible; the equal count shows that
    // none is left out.
    EXPECT_EQ(counted, moves.size());
    StagePlayer greedy(StagePlayer::Kind::Greedy, 1, StagePlayer::Goal());
    // Asks again on the unchanged board, so the choice must hold each time and not come up by
    // luck.
    for (int i = 0; i < 5; i++) {
        std::optional<StagePlayer::Move> m = greedy.choose(puzzle);
        ASSERT_TRUE(m);
        // The move is given with its lower cell first: (2, 1), then (2, 2).
        EXPECT_EQ(std::vector<int>({m->x1, m->y1, m->x2, m->y2}), std::vector<int>({2, 1, 2, 2}));
    }
    StagePlayer random(StagePlayer::Kind::Random, 1, StagePlayer::Goal());
    // A set drops repeated picks, so its size is the number of different moves chosen.
    std::set<std::vector<int>> picked;
    for (int i = 0; i < 40; i++) {
        std::optional<StagePlayer::Move> m = random.choose(puzzle);
        ASSERT_TRUE(m);
        picked.insert({m->x1, m->y1, m->x2, m->y2});
    }
    // Forty picks have to cover the whole list, so a player that favoured a few moves would fail.
    // A board with many more moves would need more picks.
    EXPECT_EQ(picked.size(), moves.size());
}

TEST_F(SimulatorTest, NoMoveOnAStuckBoard)
{
    // Each row is the one below it shifted by a cell, so equal kinds in a row or column lie four
    // apart. One swap can't bring three of them together.
    const char* stuck = "3 4 1 2 3 4 1\n"
                        "2 3 4 1 2 3 4\n"
                        "1 2 3 4 1 2 3\n"
                        "4 1 2 3 4 1 2\n"
                        "3 4 1 2 3 4 1\n"
                        "2 3 4 1 2 3 4\n"
                        "1 2 3 4 1 2 3\n";
    ASSERT_TRUE(world.startStage(StageRow{}, stuck)) << world.m_error;
    EXPECT_TRUE(StagePlayer::possibleMoves(*world.m_puzzle).empty());
    StagePlayer greedy(StagePlayer::Kind::Greedy, 1, StagePlayer::Goal());
    // With nothing to choose from, the player returns an empty optional, which callers must test
    // before using the move.
    EXPECT_FALSE(greedy.choose(*world.m_puzzle));
}

// A pot beside a flu pig is a possible move that fires nothing and slides back; greedy takes a real line instead.
TEST_F(SimulatorTest, GreedyPassesOverAPotThatWouldFireNothing)
{
    const char* board = "3 4 1 2 3 4 1\n"
                        "2 3 4 1 2 3 4\n"
                        "1 2 3 4 1 2 3\n"
                        "4 1 2 3 4 1 2\n"
                        "3 4 1 2 3 4 1\n"
                        "F 3 4 1 2 1 1\n"
                        "K F 3 4 1 2 3\n";
    ASSERT_TRUE(world.startStage(StageRow{}, board)) << world.m_error;
    std::vector<StagePlayer::Move> moves = StagePlayer::possibleMoves(*world.m_puzzle);
    // Looking at the first cell is enough: the pot sits in the corner (0, 0), and moves name their
    // left or lower cell first.
    auto isPotMove = [](const StagePlayer::Move& m) { return m.x1 == 0 && m.y1 == 0; };
    // The pot's swaps with the flu pigs at its right and above are both offered, so greedy really
    // has them to pass over.
    EXPECT_EQ(std::count_if(moves.begin(), moves.end(), isPotMove), 2);
    StagePlayer greedy(StagePlayer::Kind::Greedy, 3, StagePlayer::Goal());
    // A real line is there to be taken: the 1 at (3, 1) moves right, or the one at (4, 0) moves
    // up, to join the 1s at (5, 1) and (6, 1).
    for (int i = 0; i < 5; i++) {
        std::optional<StagePlayer::Move> m = greedy.choose(*world.m_puzzle);
        ASSERT_TRUE(m);
        EXPECT_FALSE(isPotMove(*m));
    }
}

} // namespace
