// Runs the actions of every node: one list per target, paused and resumed with the target.
#pragma once

#include "engine/Ref.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; `paused` applies when the target has no actions yet.
    void addAction(Action* action, Node* target, bool paused);
    // Stops and drops one action / the first with the tag / all of the target's / every action.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // The target's first running action with the tag, or null.
    Action* getActionByTag(int tag, Node* target) const;
    // How many actions of the target are running (paused ones included).
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    // Freezes / unfreezes the target's actions.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Advances every running action by dt; finished actions are stopped and dropped.
    void update(float dt);
    // Whether some action would advance in the next update (those of paused targets do not).
    bool hasRunningActions() const;
    // Seconds until some running action next changes what it drives (see Action::getTimeUntilChange);
    // infinity when none runs.
    double getTimeUntilChange() const;

private:
    struct Entry;

    Entry* findEntry(Node* target) const;
    void markRemoved(Entry& entry, size_t index);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<Node*, Entry*> byTarget_;
    bool updating_ = false;
    bool needsSweep_ = false;
};

} // namespace engine
