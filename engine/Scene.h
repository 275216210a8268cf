// The root of one screen: a node the size of the design area that the Director runs.
#pragma once

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    // An empty scene covering the design area.
    static RefPtr<Scene> create();
    bool init() override;
};

} // namespace engine
