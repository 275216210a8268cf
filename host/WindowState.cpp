// One "key value" line per field; a size outside what a window can be is no state at all.
#include "host/WindowState.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kFile = "/window.cfg";
constexpr int kMinSide = 32;
constexpr int kMaxSide = 16384;

bool plausible(int side) { return side >= kMinSide && side <= kMaxSide; }

} // namespace

std::optional<WindowState> WindowState::load(const std::string& dir)
{
    std::ifstream in(dir + kFile);
    if (!in)
        return std::nullopt;
    WindowState state;
    bool sized = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        if (!(fields >> key >> value))
            continue;
        if (key == "width")
            state.width = static_cast<int>(value);
        else if (key == "height")
            state.height = static_cast<int>(value);
        else if (key == "fullscreen")
            state.fullscreen = value != 0;
        else
            continue;
        sized = sized || key == "width" || key == "height";
    }
    if (!sized || !plausible(state.width) || !plausible(state.height))
        return std::nullopt;
    return state;
}

bool WindowState::save(const std::string& dir) const
{
    std::string path = dir + kFile;
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "width " << width << "\nheight " << height << "\nfullscreen " << (fullscreen ? 1 : 0) << "\n";
        if (!out.flush())
            return false;
    }
    // Renamed into place, so a crash mid-write leaves the old state, not half a file.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
