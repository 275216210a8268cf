// The three-page how-to: pages, arrows, close.
#include "Classes/HowToPlay.h"

#include "engine/Log.h"

engine::Node* HowToPlay::show(engine::Node*, std::function<void()>)
{
    engine::log("HowToPlay::show is not built yet");
    return nullptr;
}
