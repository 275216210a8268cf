// What scripts and bug reports see of the running scene: its main layer's class, its visible texts, tagged nodes.
#pragma once

#include "engine/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace SceneProbe {
// The scene that is (or, during a transition, is about to be) running.
engine::Scene* currentScene();
// The class name of the scene's main layer (its first child of a game class), e.g. "PuzzleScene"; "" without one.
std::string sceneName(engine::Scene* scene);
// The text of every visible label, in drawing order (the top layer last).
std::vector<std::string> visibleTexts(engine::Node* root);
// The topmost visible node with this tag (drawn last), or null.
engine::Node* topmostWithTag(engine::Node* root, int tag);
// The centre of a node's box in design points.
engine::Point centreInWorld(engine::Node* node);
// `"scene": "...", "texts": [...], ` as the leading members of a JSON dump.
std::string dumpFields(engine::Scene* scene);
// A JSON string literal.
std::string jsonString(const std::string& text);
} // namespace SceneProbe
