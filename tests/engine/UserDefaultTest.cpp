// The key-value store: typed round trips through the file, damaged files, and durability across a killed writer.
#include "engine/UserDefault.h"

#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/KilledWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exercises the key-value store through real files in a scratch directory: values are set, read
// back through reload() and compared. Later tests damage the files by hand, refuse writes from a
// chosen step on through the FileUtils write hook, or kill a child process while it is saving.
// Together they check that a save lands whole or not at all, and that the copy from the save
// before serves when the main file cannot be read. The store has one static path, which SetUp
// points at the test's own file.
struct UserDefaultTest : ::testing::Test {
    void SetUp() override { engine::UserDefault::setPath(path); }
    void TearDown() override { engine::UserDefault::setPath(dir.file("unused.txt")); }
    // Reads the store back from its file, as the next start of the game would.
    engine::UserDefault* reload()
    {
        // The detour makes the store leave its path before coming back to it, so that the answers
        // come from the file and not from memory.
        engine::UserDefault::setPath(dir.file("elsewhere.txt"));
        engine::UserDefault::setPath(path);
        return engine::UserDefault::getInstance();
    }

    TempDir dir;
    // Must be declared after dir, because members are initialised in order and this one is built
    // from it.
    std::string path = dir.file("UserDefault.txt");
    // Fetched before SetUp sets the path, and some tests go on using it after a reload, so the
    // instance has to stay valid across setPath.
    engine::UserDefault* store = engine::UserDefault::getInstance();
};

TEST_F(UserDefaultTest, MissingKeysAnswerTheDefault)
{
    EXPECT_EQ(store->getIntegerForKey("life", 5), 5);
    EXPECT_TRUE(store->getBoolForKey("sound", true));
    EXPECT_EQ(store->getStringForKey("uno", "none"), "none");
    // Asking with a default does not store that default.
    EXPECT_FALSE(store->hasKey("life"));
}

TEST_F(UserDefaultTest, StringsRoundTripThroughTheFileExactly)
{
    // Values and keys that could upset a line-based file: separators, line ends, backslashes, and
    // text that looks like the file's own first or last line. Strings with a zero byte carry an
    // explicit length, or they would be cut at it.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "hello"},
        {"empty", ""},
        {"with=equals", "a=b=c"},
        {"newlines", "line1\nline2\r\n"},
        {"backslashes", "\\n is not a newline \\x41 \\"},
        {"nul", std::string("a\0b", 3)},
        {"controls", "\x01\x1f\x7f\t"},
        {"high bytes", "\xff\xfe\x80"},
        {"chinese", "\xe7\x8c\xaa\xe5\xad\x90"},
        {"end 3", "looks like the last line"},
        {"grumbo-store 1", "looks like the first line"},
        {std::string("key\nwith\0newline", 16), "v"},
    };
    for (const auto& [key, value] : cases)
        store->setStringForKey(key, value);
    store = reload();
    for (const auto& [key, value] : cases)
        EXPECT_EQ(store->getStringForKey(key, "missing"), value) << key;
}

TEST_F(UserDefaultTest, IntegersAndFlagsRoundTrip)
{
    // Includes both ends of the int range. The default used on reading, 12345, is none of these,
    // so a lost key cannot pass for a stored one.
    const int ints[] = {0, 1, -1, 99, INT_MAX, INT_MIN};
    for (int v : ints) {
        store->setIntegerForKey("n" + std::to_string(v), v);
    }
    store->setBoolForKey("on", true);
    store->setBoolForKey("off", false);
    store = reload();
    for (int v : ints)
        EXPECT_EQ(store->getIntegerForKey("n" + std::to_string(v), 12345), v);
    // The defaults are the opposite of the stored flags, for the same reason.
    EXPECT_TRUE(store->getBoolForKey("on", false));
    EXPECT_FALSE(store->getBoolForKey("off", true));
}

TEST_F(UserDefaultTest, ValueOfAnotherTypeAnswersTheDefault)
{
    // A number followed by letters is no integer, and 99999999999 does not fit an int. Both give
    // the default instead of a shortened or clamped value.
    store->setStringForKey("text", "12abc");
    store->setStringForKey("big", "99999999999");
    store->setIntegerForKey("one", 1);
    EXPECT_EQ(store->getIntegerForKey("text", -7), -7);
    EXPECT_EQ(store->getIntegerForKey("big", -7), -7);
    // The integer 1 does not count as a flag, so both defaults come back unchanged. Read as a
    // string, it gives its text.
    EXPECT_TRUE(store->getBoolForKey("one", true));
    EXPECT_FALSE(store->getBoolForKey("one", false));
    EXPECT_EQ(store->getStringForKey("one"), "1");
}

TEST_F(UserDefaultTest, OverwriteAndDeleteReachTheFile)
{
    store->setIntegerForKey("point", 10);
    store->setIntegerForKey("point", 20);
    store->setStringForKey("gone", "x");
    store->deleteValueForKey("gone");
    store = reload();
    EXPECT_EQ(store->getIntegerForKey("point"), 20);
    EXPECT_FALSE(store->hasKey("gone"));
}

TEST_F(UserDefaultTest, DamagedFileFallsBackToThePreviousCopyAndIsKeptAside)
{
    // Two sets make two saves: the second moves the file holding only a to the previous copy,
    // which is what the damaged cases fall back to.
    store->setIntegerForKey("a", 1);
    store->setIntegerForKey("b", 2);
    std::string good = engine::FileUtils::getInstance()->getFileData(path);
    const std::string damaged[] = {
        good.substr(0, good.size() - 1),        // cut inside the last line
        good.substr(0, good.rfind("end")),      // the count line is missing
        "garbage\n",                            // not our format
        "grumbo-store 1\na=\\q\nend 1\n",       // unknown escape
        "grumbo-store 1\na=1\nend 2\n",         // count does not match
        "grumbo-store 1\nnoseparator\nend 1\n", // entry without "="
        "",
    };
    for (size_t i = 0; i < std::size(damaged); ++i) {
        // Overwrites the main file directly, so the previous copy is not touched.
        dir.write("UserDefault.txt", damaged[i]);
        engine::LogCapture capture;
        store = reload();
        // The previous copy is one save behind: "a" without "b".
        EXPECT_EQ(store->getIntegerForKey("a"), 1) << "case " << i;
        EXPECT_FALSE(store->hasKey("b")) << "case " << i;
        EXPECT_TRUE(capture.contains("damaged")) << "case " << i;
        // The damaged bytes are kept unchanged under a name of their own.
        EXPECT_EQ(engine::FileUtils::getInstance()->getFileData(path + ".damaged"), damaged[i]) << "case " << i;
        store->setIntegerForKey("c", 3);
        EXPECT_EQ(reload()->getIntegerForKey("c"), 3) << "a damaged store stays writable, case " << i;
    }
}

TEST_F(UserDefaultTest, BothCopiesDamagedGiveAnEmptyStore)
{
    store->setIntegerForKey("a", 1);
    store->setIntegerForKey("b", 2);
    dir.write("UserDefault.txt", "garbage\n");
    // The entry itself is well formed, but the closing count line is missing, so nothing is taken
    // from this copy.
    dir.write("UserDefault.txt.prev", "grumbo-store 1\na=1\n");
    store = reload();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
}

// A stop between moving the file to its previous copy and moving the new one in leaves only the copy.
TEST_F(UserDefaultTest, OnlyThePreviousCopyLeftIsRead)
{
    store->setIntegerForKey("a", 1);
    // The second save leaves 2 in the file and 1 in the previous copy, so the 1 read below can
    // only come from the copy.
    store->setIntegerForKey("a", 2);
    ::unlink(path.c_str());
    EXPECT_EQ(reload()->getIntegerForKey("a"), 1);
}

TEST_F(UserDefaultTest, LeftoverTemporariesAreRemovedOnLoadAndOthersKept)
{
    store->setIntegerForKey("a", 1);
    // A temporary is the store's file name, a dot and six characters. The names below have four
    // characters, seven, or another file's name in front, and must survive.
    dir.write("UserDefault.txt.Ab12Cd", "half a save");
    dir.write("UserDefault.txt.kept", "not ours");
    dir.write("UserDefault.txt.Ab12Cde", "not ours");
    dir.write("uuid.Ab12Cd", "another file's");
    // The clean-up is part of loading, so the reload has to come before the file checks.
    EXPECT_EQ(reload()->getIntegerForKey("a"), 1);
    auto* files = engine::FileUtils::getInstance();
    EXPECT_FALSE(files->isFileExist(dir.file("UserDefault.txt.Ab12Cd")));
    EXPECT_TRUE(files->isFileExist(dir.file("UserDefault.txt.kept")));
    EXPECT_TRUE(files->isFileExist(dir.file("UserDefault.txt.Ab12Cde")));
    EXPECT_TRUE(files->isFileExist(dir.file("uuid.Ab12Cd")));
}

namespace {
// Counts down as the hook is called, so it has to be set again before each use.
int refusedAfter = 0;
// Answers true for the first refusedAfter calls and false from then on. Set to 2, the counter goes
// 1, 0, -1, so the third step is the first one refused and the later ones are too.
bool refuseFromSomeStep(const char*, const std::string&) { return --refusedAfter >= 0; }
} // namespace

// Wherever in the save a write fails, a commit answers false and the store in memory and on disk keeps none of it;
// a plain set keeps its value in memory and writes it with the next save that succeeds.
TEST_F(UserDefaultTest, FailedCommitLeavesMemoryAndFileAsBefore)
{
    store->setIntegersForKeys({{"point", 50}, {"life", 2}});
    for (int step = 0; step < 6; ++step) {
        refusedAfter = step;
        engine::FileUtils::setWriteHook(refuseFromSomeStep);
        // Changes one value, deletes one and adds one, so a commit kept in part would show
        // whichever kind of change slipped through.
        bool stored = store->commit({{"point", "90"}, {"life", std::nullopt}, {"clear_stage", "3"}});
        // Taken off before the checks, so that the reload and the repairs below run without
        // refusals.
        engine::FileUtils::setWriteHook(nullptr);
        if (stored) {
            // The steps left to refuse came after the rename: the directory sync only.
            EXPECT_GE(step, 5);
            // This commit went through, so the starting values are put back for the next round.
            store->setIntegersForKeys({{"point", 50}, {"life", 2}}, {"clear_stage"});
            continue;
        }
        EXPECT_EQ(store->getIntegerForKey("point"), 50) << "step " << step;
        EXPECT_EQ(store->getIntegerForKey("life"), 2) << "step " << step;
        EXPECT_FALSE(store->hasKey("clear_stage")) << "step " << step;
        // Memory has been checked; now the same is asked of the file.
        engine::UserDefault* again = reload();
        EXPECT_EQ(again->getIntegerForKey("point"), 50) << "step " << step;
        EXPECT_FALSE(again->hasKey("clear_stage")) << "step " << step;
        store = again;
    }
    // Zero refuses the very first step, so this set cannot reach the file.
    refusedAfter = 0;
    engine::FileUtils::setWriteHook(refuseFromSomeStep);
    EXPECT_FALSE(store->setIntegerForKey("stage_no", 4));
    engine::FileUtils::setWriteHook(nullptr);
    EXPECT_EQ(store->getIntegerForKey("stage_no"), 4);
    // Saves the whole store, and so brings the earlier stage_no to the file as well.
    EXPECT_TRUE(store->setIntegerForKey("sound", 1));
    EXPECT_EQ(reload()->getIntegerForKey("stage_no"), 4);
}

// A child process writes a counter and reports each set that returned; the parent kills it at some point
// and the file must hold at least the last reported value and still parse.
TEST_F(UserDefaultTest, SetThatReturnedSurvivesSigkill)
{
    // Different counts make the kill land at different points in the stream of saves.
    const int killAfter[] = {1, 17, 60, 150};
    for (int acks : killAfter) {
        killedwriter::Kill kill;
        // An ASSERT inside the helper would leave only the helper; this wrapper stops the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(killedwriter::killAfter(
            acks,
            [&](int i) {
                if (i == 1)
                    engine::UserDefault::setPath(path);
                engine::UserDefault* childStore = engine::UserDefault::getInstance();
                childStore->setIntegerForKey("counter", i);
                // The length runs from 0 to 96 * 40 = 3840 bytes and drops back at every 97th
                // turn, so saves both grow and shrink.
                childStore->setStringForKey("padding", std::string(static_cast<size_t>(i % 97) * 40, 'p'));
                return true;
            },
            kill));
        // The child must have died by a signal; one that ended by itself would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(kill.status));

        engine::LogCapture capture;
        store = reload();
        // Not an exact match: the kill may fall after a save reached the file but before it was
        // reported.
        EXPECT_GE(store->getIntegerForKey("counter", -1), kill.last) << "killed after " << acks;
        EXPECT_FALSE(capture.contains("damaged")) << "killed after " << acks;
    }
}

// Values set together stay together: a writer killed mid-stream never leaves a balance without its stock.
TEST_F(UserDefaultTest, ValuesSetTogetherSurviveSigkillTogether)
{
    const int killAfter[] = {1, 23, 90};
    for (int acks : killAfter) {
        // Each round starts again from a sum of 1000 with pending set.
        store->setIntegersForKeys({{"point", 1000}, {"stock", 0}, {"pending", 1}});
        killedwriter::Kill kill;
        ASSERT_NO_FATAL_FAILURE(killedwriter::killAfter(
            acks,
            [&](int i) {
                if (i == 1)
                    engine::UserDefault::setPath(path);
                // point and stock add up to 1000 in every save, for example 977 and 23 on turn 23,
                // so any other sum means that two saves were mixed. Odd turns also delete pending.
                engine::UserDefault::getInstance()->setIntegersForKeys({{"point", 1000 - i}, {"stock", i}},
                                                                       i % 2 ? std::vector<std::string>{"pending"}
                                                                             : std::vector<std::string>{});
                return true;
            },
            kill));

        store = reload();
        int stock = store->getIntegerForKey("stock", -1);
        EXPECT_GE(stock, kill.last) << "killed after " << acks;
        EXPECT_EQ(store->getIntegerForKey("point", -1) + stock, 1000) << "killed after " << acks;
        // Turn 1 deletes pending in the same save as its first values, so the key must be gone
        // once that turn has been reported.
        EXPECT_FALSE(store->hasKey("pending")) << "killed after " << acks;
    }
}

TEST_F(UserDefaultTest, ValuesSetTogetherWriteNothingWhenNothingChanges)
{
    store->setIntegersForKeys({{"point", 7}, {"life", 5}}, {"gone"});
    EXPECT_EQ(reload()->getIntegerForKey("point"), 7);
    std::string before = engine::FileUtils::getInstance()->getFileData(path);
    ::unlink(path.c_str());
    // The value is the same and the deleted key does not exist. With the file removed beforehand,
    // even an identical save would show by creating it again.
    store->setIntegersForKeys({{"point", 7}}, {"gone"});
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(path)) << "an unchanged store was written again";
    store->setIntegersForKeys({{"point", 8}});
    EXPECT_EQ(reload()->getIntegerForKey("point"), 8);
    // life was not part of the last set, yet it is back in the new file: a save writes the whole
    // store, not just the changed values.
    EXPECT_EQ(store->getIntegerForKey("life"), 5);
}

} // namespace
