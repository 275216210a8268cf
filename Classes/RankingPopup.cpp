// The ranking popup: frame, own entry, scrolled list, close and my-50 / top-100 buttons, and their requests.
#include "Classes/RankingPopup.h"

#include "engine/Log.h"

engine::Node* RankingPopup::show(engine::Node*, const Tags&, std::function<void()>)
{
    engine::log("RankingPopup::show is not built yet");
    return nullptr;
}
