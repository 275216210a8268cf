// Runs the game on a backend for the command line: a paced window, or headless virtual time with offscreen
// screenshots, with scripted input and the desktop host's services either way.
#pragma once

#include "host/InputScript.h"

#include <functional>
#include <optional>
#include <string>

struct HostRunOptions {
    bool headless = false;
    int windowWidth = 640;
    int windowHeight = 960;
    std::optional<double> runFor;     // game seconds, then quit
    std::string screenshot;           // PNG of the last frame
    std::optional<InputScript> script;
    std::string writableDir;
};

// Installs the desktop host, calls `launch` (display set-up and the first scene), then runs frames until the
// scenes end, the window closes or the time is up; answers the exit code.
int runHost(HostRunOptions options, const std::function<void()>& launch);

// The running scene's node tree as indented text: kind, tag, position, size, visibility and label text.
std::string dumpRunningTree();
