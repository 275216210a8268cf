// Scenes.
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

// Creates scenes that take the Director's window size once, in `init`; a failed `init` gives a
// null result.
RefPtr<Scene> Scene::create()
{
    RefPtr<Scene> scene = makeRef<Scene>();
    return scene->init() ? scene : nullptr;
}

bool Scene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
