// File lookup through the resolution-order list, whole-file reads and atomic replacement.
#include "engine/FileUtils.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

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
    EXPECT_EQ(files->fullPathForFilename("both.png"), other.file("both.png"));
    EXPECT_EQ(files->fullPathForFilename("late.png"), "");
    other.write("HD/late.png", "late");
    EXPECT_EQ(files->fullPathForFilename("late.png"), other.file("HD/late.png"));
    files->setSearchResolutionsOrder({"SD"});
    EXPECT_EQ(files->fullPathForFilename("late.png"), "");
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre)
{
    files->setSearchResolutionsOrder({"HD"});
    EXPECT_EQ(files->fullPathForFilename(dir.file("SD/both.png")), dir.file("SD/both.png"));
    EXPECT_EQ(files->fullPathForFilename(dir.file("SD/none.png")), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytes)
{
    std::string bytes("a\0b\r\n\xff", 6);
    dir.write("HD/blob.bin", bytes);
    files->setSearchResolutionsOrder({"HD"});
    EXPECT_EQ(files->getFileData("blob.bin"), bytes);
    EXPECT_EQ(files->getFileData(dir.file("HD/blob.bin")), bytes);
    std::string out = "stale";
    EXPECT_FALSE(files->getFileData("nothing.bin", out));
    EXPECT_EQ(out, "");
    dir.write("empty.txt", "");
    EXPECT_TRUE(files->getFileData("empty.txt", out));
    EXPECT_EQ(out, "");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash)
{
    std::string data = dir.file("data/nested");
    ASSERT_TRUE(files->setWritablePath(data));
    EXPECT_EQ(files->getWritablePath(), data + "/");
    EXPECT_TRUE(std::filesystem::is_directory(data));
    dir.write("plainfile", "x");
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
        leftovers += name != "save.txt" && name.starts_with("save");
    }
    EXPECT_EQ(leftovers, 0u);
    EXPECT_FALSE(files->writeFileAtomically(dir.file("no/such/dir/save.txt"), "x"));
}

} // namespace
