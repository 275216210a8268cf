// File lookup through the resolution-order list, whole-file reads, atomic replacement and syncs held for later.
#include "engine/FileUtils.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks file lookup, reading and writing against real files in a temporary folder. SetUp lays out
// HD and SD folders plus a file at the root, and makes that folder the asset root. FileUtils is a
// single shared instance, so its root, search order, held syncs and write hook outlast a test and
// have to be put back. The tests on held syncs install a hook that logs each write step, then
// compare the logged paths before and after the release.
struct FileUtilsTest : ::testing::Test {
    void SetUp() override
    {
        dir.write("HD/both.png", "hd");
        dir.write("SD/both.png", "sd");
        dir.write("HD/hdonly.png", "hd only");
        dir.write("root.png", "root");
        dir.write("HD/sub/deep.plist", "deep");
        files->setAssetRoot(dir.path());
    }
    void TearDown() override
    {
        // The next test gets the same FileUtils instance and must not inherit this folder or
        // order.
        files->setAssetRoot("");
        files->setSearchResolutionsOrder({});
    }

    TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
};

TEST_F(FileUtilsTest, LooksUpFoldersInOrderThenTheRoot)
{
    struct Case {
        std::vector<std::string> order;
        std::string name;
        std::string expected; // relative to the root; "" = not found
    } cases[] = {
        {{"HD", "SD"}, "both.png", "HD/both.png"},
        {{"SD", "HD"}, "both.png", "SD/both.png"},
        {{"SD"}, "both.png", "SD/both.png"},
        {{"SD"}, "hdonly.png", ""},
        {{"SD", "HD"}, "hdonly.png", "HD/hdonly.png"},
        {{"HD"}, "root.png", "root.png"},
        {{}, "root.png", "root.png"},
        {{}, "both.png", ""},
        {{"HD"}, "sub/deep.plist", "HD/sub/deep.plist"},
        {{"HD"}, "missing.png", ""},
        {{"HD"}, "", ""},
        {{"HD"}, "sub", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        files->setSearchResolutionsOrder(c.order);
        // Found paths come back absolute, so the expected one is joined to the root; a miss stays
        // empty.
        std::string expected = c.expected.empty() ? "" : dir.file(c.expected);
        EXPECT_EQ(files->fullPathForFilename(c.name), expected) << "case " << i << ": " << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty()) << "case " << i;
    }
}

// Lookups are remembered: a new root or order must be searched afresh, and a name not found yet is looked for again.
TEST_F(FileUtilsTest, RememberedLookupsFollowTheRootAndLateFiles)
{
    files->setSearchResolutionsOrder({"HD"});
    ASSERT_EQ(files->fullPathForFilename("both.png"), dir.file("HD/both.png"));
    TempDir other;
    other.write("both.png", "other root");
    files->setAssetRoot(other.path());
    // The new root has no HD folder yet, so the lookup falls through to the root's own file; the
    // path remembered from the old root must not come back.
    EXPECT_EQ(files->fullPathForFilename("both.png"), other.file("both.png"));
    EXPECT_EQ(files->fullPathForFilename("late.png"), "");
    other.write("HD/late.png", "late");
    // The miss just before was not remembered, or the new file would stay unseen.
    EXPECT_EQ(files->fullPathForFilename("late.png"), other.file("HD/late.png"));
    files->setSearchResolutionsOrder({"SD"});
    // The file lies only in HD, so the hit remembered under the old order has to be dropped.
    EXPECT_EQ(files->fullPathForFilename("late.png"), "");
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre)
{
    files->setSearchResolutionsOrder({"HD"});
    // Found although SD is not in the search order.
    EXPECT_EQ(files->fullPathForFilename(dir.file("SD/both.png")), dir.file("SD/both.png"));
    EXPECT_EQ(files->fullPathForFilename(dir.file("SD/none.png")), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytes)
{
    // The length is given because the literal holds a zero byte, at which the string would
    // otherwise end after "a". The line-end bytes would show up any text-mode translation.
    std::string bytes("a\0b\r\n\xff", 6);
    dir.write("HD/blob.bin", bytes);
    files->setSearchResolutionsOrder({"HD"});
    EXPECT_EQ(files->getFileData("blob.bin"), bytes);
    EXPECT_EQ(files->getFileData(dir.file("HD/blob.bin")), bytes);
    std::string out = "stale";
    EXPECT_FALSE(files->getFileData("nothing.bin", out));
    // A failed read clears the output, so old contents cannot pass for the file's.
    EXPECT_EQ(out, "");
    dir.write("empty.txt", "");
    // An empty file is a success with no bytes; the return value alone tells it from a missing
    // one.
    EXPECT_TRUE(files->getFileData("empty.txt", out));
    EXPECT_EQ(out, "");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash)
{
    std::string data = dir.file("data/nested");
    // Both missing levels, data and nested, are created.
    ASSERT_TRUE(files->setWritablePath(data));
    EXPECT_EQ(files->getWritablePath(), data + "/");
    EXPECT_TRUE(std::filesystem::is_directory(data));
    dir.write("plainfile", "x");
    // A plain file stands where a directory is needed, so the path cannot be made.
    EXPECT_FALSE(files->setWritablePath(dir.file("plainfile/sub")));
}

TEST_F(FileUtilsTest, AtomicWriteReplacesAndLeavesNoTemporaryFile)
{
    std::string path = dir.file("save.txt");
    ASSERT_TRUE(files->writeFileAtomically(path, "old"));
    ASSERT_TRUE(files->writeFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(files->getFileData(path), std::string("new\0bytes", 9));
    size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        // Counts just the names that start like the target; the fixture's own files are in this
        // folder too.
        leftovers += name != "save.txt" && name.starts_with("save");
    }
    EXPECT_EQ(leftovers, 0u);
    // Missing parent directories are not created by a write, it fails instead.
    EXPECT_FALSE(files->writeFileAtomically(dir.file("no/such/dir/save.txt"), "x"));
}

std::vector<std::pair<std::string, std::string>>& writeSteps()
{
    // Static, so the hook, a free function without access to the fixture, can reach it. It keeps
    // its entries between tests, so a test clears it before counting.
    static std::vector<std::pair<std::string, std::string>> steps;
    return steps;
}

bool recordStep(const char* step, const std::string& path)
{
    writeSteps().emplace_back(step, path);
    return true;
}

std::vector<std::string> syncedPaths()
{
    std::vector<std::string> synced;
    // Keeps the order of the syncs and drops the other steps, as the order is part of what is
    // tested.
    for (const auto& [step, path] : writeSteps())
        if (step == "sync")
            synced.push_back(path);
    return synced;
}

// Writes made while syncs are held are whole and in place at once (a kill loses none of them), and each file and
// its directory are synced once at the release, the file first; after it writes sync at once again.
TEST_F(FileUtilsTest, HeldSyncsComeOnceEachAtTheReleaseAndTheWritesAreInPlaceBefore)
{
    std::string save = dir.file("save.txt");
    std::string other = dir.file("sub/other.txt");
    // The write itself would fail without this folder.
    ASSERT_TRUE(files->createDirectories(dir.file("sub")));
    writeSteps().clear();
    engine::FileUtils::setWriteHook(recordStep);
    engine::FileUtils::holdSyncs();
    EXPECT_TRUE(engine::FileUtils::syncsHeld());
    ASSERT_TRUE(files->writeFileAtomically(save, "first"));
    // The third argument names a file that receives the contents being replaced, here "first".
    ASSERT_TRUE(files->writeFileAtomically(save, "second", save + ".prev"));
    ASSERT_TRUE(files->writeFileAtomically(other, "other"));
    EXPECT_EQ(files->getFileData(save), "second");
    EXPECT_EQ(files->getFileData(save + ".prev"), "first");
    EXPECT_TRUE(syncedPaths().empty());

    EXPECT_TRUE(engine::FileUtils::releaseSyncs());
    // Four syncs for three writes: the save file was written twice but is listed once, and both
    // files come before their two directories.
    EXPECT_EQ(syncedPaths(), (std::vector<std::string>{save, other, dir.path(), dir.file("sub")}));
    EXPECT_FALSE(engine::FileUtils::syncsHeld());

    writeSteps().clear();
    ASSERT_TRUE(files->writeFileAtomically(save, "third"));
    EXPECT_EQ(syncedPaths().size(), 2u) << "the temporary file and the directory, at once";
    // A release without a hold succeeds and adds no sync, so the count below stays at 2.
    EXPECT_TRUE(engine::FileUtils::releaseSyncs()) << "nothing held: nothing to do";
    EXPECT_EQ(syncedPaths().size(), 2u);
    // The hook is static and would go on logging the writes of later tests.
    engine::FileUtils::setWriteHook(nullptr);
}

// A file written while held and removed before the release leaves nothing to sync but its directory.
TEST_F(FileUtilsTest, HeldFileRemovedBeforeTheReleaseStillReleases)
{
    std::string save = dir.file("gone.txt");
    engine::FileUtils::holdSyncs();
    ASSERT_TRUE(files->writeFileAtomically(save, "soon gone"));
    // Removed behind the back of FileUtils, which learns of it at the release; the missing file
    // must not make that fail.
    std::filesystem::remove(save);
    EXPECT_TRUE(engine::FileUtils::releaseSyncs());
}

} // namespace
