// The start-up's choice of asset folder, content scale and design size for the devices we know.
#include <gtest/gtest.h>

#include "Classes/DisplaySetup.h"

namespace {

TEST(DisplaySetup, DeviceExamples)
{
    struct {
        int tn;
        int width, height;
        const char* os;
        const char* folder;
        float scale;
        float designHeight;
        std::vector<std::string> logs;
    } cases[] = {
        {1, 480, 800, "4.0.4", "HD", 2.0f, 480.0f, {"read hd", "not 4inch"}},
        {2, 640, 1136, "4.4", "HD", 2.0f, 568.0f, {"read hd", "4inch"}},
        {3, 320, 480, "4.2.2", "SD", 1.0f, 480.0f, {"read sd", "not 4inch"}},
        {4, 320, 480, "2.3", "SD", 1.0f, 480.0f, {"read sd", "not 4inch"}},
        {5, 480, 854, "2.3.6", "SD", 1.0f, 480.0f, {"read sd", "not 4inch"}},
        {6, 640, 960, "4.1", "HD", 2.0f, 480.0f, {"read hd", "not 4inch"}},
        {7, 720, 1280, "", "SD", 1.0f, 568.0f, {"read sd", "4inch"}}, // no version from the host
        {8, 480, 481, "3.0", "HD", 2.0f, 480.0f, {"read hd", "not 4inch"}},
        {9, 1080, 1920, "10", "HD", 2.0f, 568.0f, {"read hd", "4inch"}},
    };
    for (const auto& c : cases) {
        DisplaySetup s = DisplaySetup::choose(c.width, c.height, c.os);
        EXPECT_EQ(s.folder, c.folder) << c.tn;
        EXPECT_EQ(s.contentScale, c.scale) << c.tn;
        EXPECT_EQ(s.designWidth, 320.0f) << c.tn;
        EXPECT_EQ(s.designHeight, c.designHeight) << c.tn;
        EXPECT_EQ(s.logs, c.logs) << c.tn;
    }
}

TEST(DisplaySetup, AWindowThatCanGrowTakesThePicturesOfItsLargestSize)
{
    struct {
        int tn;
        int width, height, reachable;
        const char* os;
        const char* folder;
        float designHeight;
    } cases[] = {
        {1, 320, 480, 1024, "4.4", "HD", 480.0f},  // a small window on a large display: HD from the start
        {2, 320, 480, 480, "4.4", "SD", 480.0f},   // the display is no taller than the window
        {3, 320, 480, 0, "4.4", "SD", 480.0f},     // headless: the window's own size
        {4, 320, 480, 1024, "2.3", "SD", 480.0f},  // an old host keeps the small pictures
        {5, 640, 1136, 1080, "4.4", "HD", 568.0f}, // the design height still follows the window's shape
    };
    for (const auto& c : cases) {
        DisplaySetup s = DisplaySetup::choose(c.width, c.height, c.os, c.reachable);
        EXPECT_EQ(s.folder, c.folder) << c.tn;
        EXPECT_EQ(s.designHeight, c.designHeight) << c.tn;
    }
}

TEST(DisplaySetup, MajorVersion)
{
    struct {
        const char* text;
        int major;
    } cases[] = {{"4.2.2", 4}, {"2.3.6", 2}, {"10", 10}, {"12.1", 12},
                 {"", 0},      {"v4", 0},    {" 4", 0},  {"99999999999999", 9999}};
    for (const auto& c : cases)
        EXPECT_EQ(DisplaySetup::majorVersion(c.text), c.major) << c.text;
}

} // namespace
