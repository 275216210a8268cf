// The in-memory order follows changes it did not make: from the store's change log where it fits what the order
// holds, by loading the stage again where it does not.
#include <gtest/gtest.h>

#include <map>

#include "server/RankIndex.h"

namespace {

using server::ScoreChange;
using server::ScoreRow;
using server::ScoreWrite;
using server::StageKey;

// A store of one stage: its rows at some version of lane 0 and the log of changes after it; `lanes` holds the
// logs of other lanes, each from version 0.
struct FakeStage {
    int64_t version = 3;
    std::vector<ScoreRow> rows = {{1, 90, 10}, {2, 50, 20}, {3, 50, 30}};
    std::map<int64_t, ScoreChange> log;
    std::map<int, std::map<int64_t, ScoreChange>> lanes;
    int loads = 0;

    std::map<int64_t, ScoreChange>& logOf(int lane) { return lane == 0 ? log : lanes[lane]; }

    std::vector<server::StageVersion> stored()
    {
        std::vector<server::StageVersion> found = {{kStageOfFake, log.empty() ? version : log.rbegin()->first, 0}};
        for (auto& [lane, changes] : lanes)
            found.push_back({kStageOfFake, changes.empty() ? 0 : changes.rbegin()->first, lane});
        return found;
    }

    server::RankIndex index(bool logged)
    {
        return server::RankIndex(
            [this](const StageKey&) {
                ++loads;
                return server::StageRows{{{0, version}}, rows};
            },
            [this](const StageKey&, int lane, int64_t after, int64_t upTo) -> std::optional<std::vector<ScoreChange>> {
                std::vector<ScoreChange> found;
                for (int64_t v = after + 1; v <= upTo; ++v) {
                    if (!logOf(lane).count(v))
                        return std::nullopt;
                    found.push_back(logOf(lane)[v]);
                }
                return found;
            },
            logged, [this] { return stored(); });
    }

    static constexpr StageKey kStageOfFake{1, 1, 1};
};

const StageKey kStage{1, 1, 1};

std::vector<int64_t> order(server::RankIndex& index)
{
    std::vector<int64_t> unos;
    index.read(kStage, [&](const server::StageOrder& o) {
        for (const auto& row : o.rows(0, 100))
            unos.push_back(row.uno);
    });
    return unos;
}

} // namespace

TEST(RankIndex, FollowsAnotherProcesssChangesFromTheLog)
{
    FakeStage stage;
    auto index = stage.index(true);
    ASSERT_EQ(order(index), (std::vector<int64_t>{1, 2, 3}));
    stage.log[4] = {4, ScoreRow{3, 50, 30}, ScoreRow{3, 95, 40}}; // 3 overtakes everyone
    stage.log[5] = {5, std::nullopt, ScoreRow{4, 50, 5}};         // a newcomer who reached 50 first
    stage.log[6] = {6, ScoreRow{1, 90, 10}, std::nullopt};        // 1's score removed
    EXPECT_EQ(index.follow({{kStage, 6}}).size(), 1u);
    EXPECT_EQ(order(index), (std::vector<int64_t>{3, 4, 2}));
    index.read(kStage, [](const server::StageOrder& o) {
        EXPECT_EQ(o.find(4)->reached, 5);
        EXPECT_FALSE(o.find(1));
    });
    EXPECT_EQ(stage.loads, 1);
    EXPECT_TRUE(index.follow({{kStage, 6}}).empty()); // nothing newer
}

TEST(RankIndex, ALogThatLacksAChangeOrDoesNotFitLoadsTheStageAgain)
{
    struct Case {
        const char* id;
        std::map<int64_t, ScoreChange> log;
    } cases[] = {
        {"pruned", {{5, {5, std::nullopt, ScoreRow{4, 10, 1}}}}},
        {"another before",
         {{4, {4, ScoreRow{2, 49, 20}, ScoreRow{2, 60, 50}}}, {5, {5, std::nullopt, ScoreRow{4, 1, 1}}}}},
        {"a second row of one player",
         {{4, {4, std::nullopt, ScoreRow{2, 70, 50}}}, {5, {5, std::nullopt, ScoreRow{4, 1, 1}}}}},
    };
    for (const Case& c : cases) {
        FakeStage stage;
        auto index = stage.index(true);
        order(index);
        stage.log = c.log;
        stage.rows = {{1, 90, 10}, {4, 80, 60}};
        stage.version = 5;
        index.follow({{kStage, 5}});
        EXPECT_EQ(order(index), (std::vector<int64_t>{1, 4})) << c.id;
        EXPECT_EQ(stage.loads, 2) << c.id;
    }
}

// With a log, writes may come back out of order: the gap is filled from the log, and a write the order already
// holds is not applied twice.
TEST(RankIndex, WritesOutOfOrderArePutInOrderFromTheLog)
{
    FakeStage stage;
    auto index = stage.index(true);
    order(index);
    stage.log[4] = {4, std::nullopt, ScoreRow{5, 70, 40}};
    stage.log[5] = {5, ScoreRow{2, 50, 20}, ScoreRow{2, 99, 41}};
    index.write(kStage, [] { return ScoreWrite{server::Upload::Stored, ScoreRow{2, 50, 20}, ScoreRow{2, 99, 41}, 5}; });
    EXPECT_EQ(order(index), (std::vector<int64_t>{2, 1, 5, 3}));
    index.write(kStage, [] { return ScoreWrite{server::Upload::Stored, std::nullopt, ScoreRow{5, 70, 40}, 4}; });
    EXPECT_EQ(order(index), (std::vector<int64_t>{2, 1, 5, 3}));
    EXPECT_EQ(stage.loads, 1);
}

// Writers of several lanes change one player in turn: the changes are applied in the order they were made, whatever
// their lanes, and a write of this process that finds the player changed through another lane first brings that
// lane in instead of loading the stage again.
TEST(RankIndex, ChangesOfSeveralLanesAreAppliedInTheOrderTheyWereMade)
{
    FakeStage stage;
    auto index = stage.index(true);
    order(index);
    stage.lanes[2][1] = {1, ScoreRow{3, 50, 30}, ScoreRow{3, 60, 40}, 10};
    stage.lanes[1][1] = {1, ScoreRow{3, 60, 40}, ScoreRow{3, 99, 50}, 11};
    stage.lanes[2][2] = {2, std::nullopt, ScoreRow{4, 70, 60}, 12};
    EXPECT_EQ(index.follow(stage.stored()).size(), 1u);
    EXPECT_EQ(order(index), (std::vector<int64_t>{3, 1, 4, 2}));
    EXPECT_EQ(stage.loads, 1);

    stage.lanes[2][3] = {3, ScoreRow{2, 50, 20}, ScoreRow{2, 80, 70}, 20};
    ScoreWrite own{server::Upload::Stored, ScoreRow{2, 80, 70}, ScoreRow{2, 95, 71}, 2, 1};
    stage.lanes[1][2] = {2, own.before, own.after, 21};
    index.write(kStage, [&] { return own; });
    EXPECT_EQ(order(index), (std::vector<int64_t>{3, 2, 1, 4}));
    index.read(kStage, [](const server::StageOrder& o) { EXPECT_EQ(o.find(2)->score, 95); });
    EXPECT_EQ(stage.loads, 1);
    EXPECT_TRUE(index.follow(stage.stored()).empty());
}
