// The busy spinner the desktop host shows over the game while the game waits for the server.
#pragma once

namespace engine {
class Renderer;
}

class BusyIndicator {
public:
    // Draws the spinner at the centre of the design area as it looks `seconds` after it started turning.
    static void draw(engine::Renderer& renderer, double seconds);
};
