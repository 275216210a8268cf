// The engine log: one line per call, captured for tests and mirrored to a file.
#include "engine/Log.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Sends formatted lines to the engine log and reads them back from its three outlets: captures in
// memory, a file and stderr. The outlets are global settings, so each test that switches one puts
// it back before it ends. Every call makes exactly one line, whatever newlines its text holds.
TEST(Log, CaptureCollectsOneLinePerCall)
{
    engine::Log::startCapture();
    engine::log("stage %d cleared with %s", 12, "3 stars");
    // The inner newline becomes a space and the trailing one is dropped.
    engine::log("two\nlines\n");
    // An empty message still counts as a line.
    engine::log("%s", "");
    std::vector<std::string> lines = engine::Log::stopCapture();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "stage 12 cleared with 3 stars");
    EXPECT_EQ(lines[1], "two lines");
    EXPECT_EQ(lines[2], "");
    // The first stop handed the lines over and ended the capture, so nothing is left for a second.
    EXPECT_TRUE(engine::Log::stopCapture().empty());
}

TEST(Log, CaptureObjectSeesOnlyItsOwnLines)
{
    engine::log("before the capture");
    engine::LogCapture capture;
    engine::log("response code %ld", 404L);
    EXPECT_TRUE(capture.contains("code 404"));
    EXPECT_FALSE(capture.contains("before"));
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(Log, FileReceivesTheSameLines)
{
    TempDir dir;
    std::string path = dir.file("game.log");
    ASSERT_TRUE(engine::Log::setFile(path));
    engine::log("first %d", 1);
    engine::log("second");
    // Detaches the file before it is read back, so the next line stays out of it.
    engine::Log::setFile("");
    engine::log("not in the file");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "first 1\nsecond\n");
}

TEST(Log, UnwritableFileIsRefused) { EXPECT_FALSE(engine::Log::setFile("/nonexistent-dir/game.log")); }

TEST(Log, SwitchedOffStderrStillFeedsTheFileAndCaptures)
{
    TempDir dir;
    std::string path = dir.file("quiet.log");
    ASSERT_TRUE(engine::Log::setFile(path));
    testing::internal::CaptureStderr();
    engine::Log::setStderr(false);
    engine::LogCapture capture;
    engine::log("simulated play %d", 7);
    // Switched on again while the stderr capture still runs: only the second line may show up
    // there, while the file gets both.
    engine::Log::setStderr(true);
    engine::log("loud again");
    std::string err = testing::internal::GetCapturedStderr();
    engine::Log::setFile("");
    EXPECT_EQ(err, "loud again\n");
    EXPECT_TRUE(capture.contains("simulated play 7"));
    std::ifstream in(path);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), "simulated play 7\nloud again\n");
}

} // namespace
