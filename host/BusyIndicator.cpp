// Twelve spokes on a dark square; the bright spoke goes round once a second.
#include "host/BusyIndicator.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

#include <cmath>
#include <numbers>

using namespace engine;

void BusyIndicator::draw(Renderer& r, double seconds)
{
    constexpr int kSpokes = 12;
    constexpr float pi = std::numbers::pi_v<float>;
    Size win = Director::getInstance()->getWinSize();
    Point c(win.width / 2, win.height / 2);
    Point box[4] = {c + Point(-36, -36), c + Point(36, -36), c + Point(36, 36), c + Point(-36, 36)};
    r.fillPolygon(box, 4, Color4B(0, 0, 0, 150));
    int lead = static_cast<int>(std::floor(seconds * kSpokes)) % kSpokes;
    for (int i = 0; i < kSpokes; ++i) {
        // Clockwise from twelve o'clock; the spokes behind the bright one fade.
        float angle = pi / 2 - 2 * pi * float(i) / kSpokes;
        Point dir(std::cos(angle), std::sin(angle));
        int age = (lead - i + kSpokes) % kSpokes;
        auto alpha = static_cast<uint8_t>(255 - age * 18);
        r.drawSegment(c + dir * 12, c + dir * 24, 2.5f, Color4B(255, 255, 255, alpha));
    }
}
