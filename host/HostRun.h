// Runs the game on a backend for the command line: a paced window, or headless virtual time with offscreen
// screenshots, with scripted input and the desktop host's services either way.
#pragma once

#include "host/InputScript.h"

#include "engine/backend/sdl/SdlWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

struct HostRunOptions {
    bool headless = false;
    int windowWidth = 640;
    int windowHeight = 960;
    bool windowSizeChosen = false; // --window given: no fitting to the screen
    std::optional<double> runFor;  // game seconds, then quit
    std::string screenshot;        // PNG of the last frame
    std::optional<InputScript> script;
    std::string writableDir;
    engine::sdl::RendererChoice renderer = engine::sdl::RendererChoice::Auto; // how a window draws
};

// Installs the desktop host, calls `launch` (display set-up and the first scene), then runs frames until the
// scenes end, the window closes or the time is up; answers the exit code.
int runHost(HostRunOptions options, const std::function<void()>& launch);

// The window size that fits a usable screen area of usableW x usableH pixels, keeping the proportions of w x h;
// the size itself when it fits already (or nothing is known of the screen).
std::pair<int, int> fitWindowToScreen(int w, int h, int usableW, int usableH);

// The running scene's node tree as indented text: kind, tag, position, size, visibility and label text.
std::string dumpRunningTree();
