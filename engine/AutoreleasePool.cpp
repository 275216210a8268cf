// The end-of-frame pool.
#include "engine/AutoreleasePool.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    if (object)
        objects_.emplace_back(object);
}

const char* AutoreleasePool::addString(std::string text)
{
    strings_.push_back(std::move(text));
    return strings_.back().c_str();
}

void AutoreleasePool::drain()
{
    // Releasing may free nodes whose destructors add to the pool again; swap first so that is safe.
    std::vector<RefPtr<Ref>> held;
    held.swap(objects_);
    held.clear();
    strings_.clear();
    if (objects_.empty())
        objects_.swap(held); // keeps the capacity: no allocation in a steady frame
}

} // namespace engine
