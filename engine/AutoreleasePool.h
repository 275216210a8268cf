// Keeps objects and texts alive until the end of the current frame, so a node removed inside its own
// callback, or a text handed out as a raw pointer, stays valid until the frame is over.
#pragma once

#include "engine/Ref.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {

class AutoreleasePool {
public:
    // The pool the Director drains at the end of every frame.
    static AutoreleasePool* getInstance();

    // Holds one more reference to the object until the next drain.
    void addObject(Ref* object);
    // Copies the text; the returned pointer stays valid until the next drain.
    const char* addString(std::string text);
    // Releases everything held.
    void drain();
    // How many objects and texts are held.
    size_t size() const { return objects_.size() + strings_.size(); }

private:
    std::vector<RefPtr<Ref>> objects_;
    std::deque<std::string> strings_;
};

} // namespace engine
