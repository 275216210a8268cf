// One finger on the screen: its id and where it is, was a moment ago, and started, in design points (origin bottom
// left).
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    // A touch that starts at `location`.
    static RefPtr<Touch> create(int id, const Point& location);

    // Which finger this is.
    int getID() const { return id_; }
    // Where the finger is now.
    const Point& getLocation() const { return location_; }
    // Where it was at the previous event.
    const Point& getPreviousLocation() const { return previous_; }
    // Where it went down.
    const Point& getStartLocation() const { return start_; }
    // How far it moved since the previous event.
    Point getDelta() const { return location_ - previous_; }
    // Moves the finger; the old location becomes the previous one.
    void setLocation(const Point& location);

private:
    Touch(int id, const Point& location) : id_(id), location_(location), previous_(location), start_(location) { }

    int id_;
    Point location_;
    Point previous_;
    Point start_;
};

} // namespace engine
