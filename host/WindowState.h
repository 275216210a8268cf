// The window's size and fullscreen state between runs, kept as "window.cfg" in the data directory.
#pragma once

#include <optional>
#include <string>

struct WindowState {
    int width = 640; // the windowed size, also while fullscreen
    int height = 960;
    bool fullscreen = false;

    // The state kept in the directory; nothing when none was kept or the file makes no sense.
    static std::optional<WindowState> load(const std::string& dir);
    // Keeps the state for the next start; false when the file cannot be written.
    bool save(const std::string& dir) const;
};
