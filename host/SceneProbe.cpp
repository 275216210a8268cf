// Walks the running scene in drawing order: children below zero, the node, then the rest, as the renderer does.
#include "host/SceneProbe.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Transition.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <typeinfo>

namespace {

// Visits the visible nodes under root in the order they are drawn.
void walkDrawn(engine::Node* node, const std::function<void(engine::Node*)>& visit)
{
    // An invisible node ends the walk for its whole subtree, so a label inside a hidden panel is
    // not visited.
    if (!node->isVisible())
        return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // This loop stops at the first child whose z order is not negative, so the children must be
    // sorted by z order. With orders -1, 0 and 2, the first child is walked, then the node is
    // visited, then the other two are walked.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        walkDrawn(children[i].get(), visit);
    visit(node);
    for (; i < children.size(); ++i)
        walkDrawn(children[i].get(), visit);
}

// Names the object's dynamic type with its namespace, which sceneName needs for its prefix test.
// If demangling fails, the raw type name is returned.
std::string className(const engine::Node& node)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(node).name();
    // The demangler's buffer comes from malloc and belongs to the caller; freeing null is
    // harmless.
    std::free(name);
    return out;
}

} // namespace

engine::Scene* SceneProbe::currentScene()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene the cast yields null too, and null is returned below.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        return transition->getInScene();
    return scene;
}

std::string SceneProbe::sceneName(engine::Scene* scene)
{
    if (!scene)
        return "";
    for (const auto& child : scene->getChildren()) {
        std::string name = className(*child);
        if (name.rfind("engine::", 0) != 0)
            return name;
    }
    return "";
}

std::vector<std::string> SceneProbe::visibleTexts(engine::Node* root)
{
    std::vector<std::string> texts;
    if (root)
        walkDrawn(root, [&](engine::Node* node) {
            if (auto* label = dynamic_cast<engine::Label*>(node))
                texts.push_back(label->getString());
        });
    return texts;
}

engine::Node* SceneProbe::topmostWithTag(engine::Node* root, int tag)
{
    engine::Node* found = nullptr;
    if (root)
        walkDrawn(root, [&](engine::Node* node) {
            // Later visits overwrite earlier ones, so the match drawn last remains.
            if (node->getTag() == tag)
                found = node;
        });
    return found;
}

engine::Point SceneProbe::centreInWorld(engine::Node* node)
{
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
}

std::string SceneProbe::jsonString(const std::string& text)
{
    std::string out = "\"";
    // As unsigned values, UTF-8 bytes from 0x80 up do not fall under the control character test
    // and are copied unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string SceneProbe::dumpFields(engine::Scene* scene)
{
    std::string out = "\"scene\": " + jsonString(sceneName(scene)) + ", \"texts\": [";
    bool first = true;
    for (const std::string& text : visibleTexts(scene)) {
        out += (first ? "" : ", ") + jsonString(text);
        first = false;
    }
    // The trailing comma means the caller must add another member after these.
    return out + "], ";
}
