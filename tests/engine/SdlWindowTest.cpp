// The desktop window: the renderer choice as the command line names it, and what a software window logs and draws with.
#include "engine/backend/sdl/SdlWindow.h"

#include "engine/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;
using engine::sdl::RendererChoice;

namespace {

// Names are checked against a table, where only an exact lower-case match is accepted, and the
// software path is checked by opening a window on SDL's dummy video driver.
TEST(SdlWindow, RendererChoiceNames)
{
    const struct {
        int id;
        const char* text;
        bool ok;
        RendererChoice choice;
    } cases[] = {
        {1, "auto", true, RendererChoice::Auto},
        {2, "gl", true, RendererChoice::Gl},
        {3, "software", true, RendererChoice::Software},
        {4, "GL", false, RendererChoice::Auto},
        {5, "", false, RendererChoice::Auto},
        {6, "soft", false, RendererChoice::Auto},
    };
    for (const auto& c : cases) {
        // Rejected names expect Auto, the value this starts with, so a parser that leaves its
        // output alone on failure passes.
        RendererChoice got = RendererChoice::Auto;
        EXPECT_EQ(sdl::parseRendererChoice(c.text, got), c.ok) << "case " << c.id;
        EXPECT_EQ(got, c.choice) << "case " << c.id;
    }
}

TEST(SdlWindow, ASoftwareWindowSaysSoOnce)
{
    // SDL reads this variable when its video part starts, so it has to be set before the window is
    // created.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The capture must exist before the window, since the line is logged during creation.
    LogCapture capture;
    auto window = sdl::SdlWindow::create("test", 64, 96, RendererChoice::Software);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isSoftware());
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "renderer: software (asked for)");
}

} // namespace
