// The window kept between runs: what a file in the data directory gives back, and what it refuses.
#include "host/WindowState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Checks that window size and fullscreen flag survive a save and a load through window.cfg. Each
// test works in its own fresh temporary directory, which the fixture creates before the test and
// removes with its contents after it. One test goes through save and load, while the other writes
// raw text so that load alone decides what is accepted.
class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array.
        char pattern[] = "/tmp/grumbo-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream truncates the old file and closes at the end of the statement, so load
    // sees just this text.
    void write(const std::string& text) { std::ofstream(dir + "/window.cfg") << text; }

    std::string dir;
};

} // namespace

TEST_F(WindowStateTest, ASavedStateComesBackAndAnUnwritableDirectoryIsSaid)
{
    EXPECT_FALSE(WindowState::load(dir)) << "nothing kept yet";
    WindowState state{1100, 820, true};
    ASSERT_TRUE(state.save(dir));
    std::optional<WindowState> back = WindowState::load(dir);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1100);
    EXPECT_EQ(back->height, 820);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_FALSE(std::filesystem::exists(dir + "/window.cfg.new")) << "no half-written file left beside it";
    // The parent directories do not exist, and save has to report that by returning false.
    EXPECT_FALSE(state.save(dir + "/no/such/dir"));
}

TEST_F(WindowStateTest, FilesThatMakeNoSenseAreNoState)
{
    // Case 8 shows that an unknown key is skipped and that a fullscreen value of 2 reads as true.
    const struct {
        int tn;
        const char* text;
        bool read;
        int width, height;
        bool fullscreen;
    } cases[] = {
        {1, "width 800\nheight 600\nfullscreen 0\n", true, 800, 600, false},
        {2, "height 700\n", true, 640, 700, false},              // what is missing keeps its default
        {3, "fullscreen 1\n", false, 0, 0, false},               // no size at all
        {4, "width 10\nheight 600\n", false, 0, 0, false},       // too small to be a window
        {5, "width 800\nheight 99999\n", false, 0, 0, false},    // too large
        {6, "width eight\nheight 600\n", true, 640, 600, false}, // an unreadable line is skipped
        {7, "", false, 0, 0, false},
        {8, "colour 3\nwidth 900\nheight 700\nfullscreen 2\n", true, 900, 700, true},
    };
    for (const auto& c : cases) {
        write(c.text);
        std::optional<WindowState> state = WindowState::load(dir);
        ASSERT_EQ(state.has_value(), c.read) << c.tn;
        if (!state)
            continue;
        EXPECT_EQ(state->width, c.width) << c.tn;
        EXPECT_EQ(state->height, c.height) << c.tn;
        EXPECT_EQ(state->fullscreen, c.fullscreen) << c.tn;
    }
}
