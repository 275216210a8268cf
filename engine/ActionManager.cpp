// Runs the actions of every node. Actions may start and stop actions (their own included) while they run:
// removed ones are flagged during an update and swept afterwards.
#include "engine/ActionManager.h"

#include "engine/Action.h"
#include "engine/Node.h"

#include <algorithm>
#include <limits>

namespace engine {

// Keeps one entry per node that has actions, holding a reference to the node and its actions in
// the order they were added. The entries live in a vector that sets the update order, and a map
// finds them by node. Removal has two steps: markRemoved() flags the slot and stops the action,
// then sweep() erases flagged slots and empty entries. During update() the sweep waits until the
// walk is over, so indices and entry references stay valid while callbacks add or remove actions.
struct ActionManager::Entry {
    struct Slot {
        RefPtr<Action> action;
        bool removed = false;
    };
    RefPtr<Node> target;
    std::vector<Slot> slots;
    bool paused = false;
};

ActionManager::ActionManager() = default;
// Defined here, where Entry is a complete type, as the unique_ptr members require.
ActionManager::~ActionManager() = default;

// Null is never a key, because addAction() rejects it, so a null target simply finds nothing.
ActionManager::Entry* ActionManager::findEntry(Node* target) const
{
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    Entry* entry = findEntry(target);
    if (!entry) {
        // Entries are allocated one by one, so the pointers in the map stay valid when the vector
        // grows.
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        fresh->paused = paused;
        entry = fresh.get();
        entries_.push_back(std::move(fresh));
        byTarget_[target] = entry;
    }
    entry->slots.push_back({RefPtr<Action>(action), false});
    // Started only after it is listed, so a lookup or removal made while it starts can already
    // find it.
    action->startWithTarget(target);
}

// The flag is set before stop(), so a removal of the same action from within stop() returns early.
// The local reference keeps the action alive during that call, and the slot is not touched
// afterwards because stop() may add actions and move the slots.
void ActionManager::markRemoved(Entry& entry, size_t index)
{
    auto& slot = entry.slots[index];
    if (slot.removed)
        return;
    slot.removed = true;
    needsSweep_ = true;
    RefPtr<Action> keep = slot.action;
    if (keep->getTarget())
        keep->stop();
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    // The original target is used to find the entry, as the current one may already be cleared by
    // a stop.
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action && !entry->slots[i].removed) {
            markRemoved(*entry, i);
            break;
        }
    }
    if (!updating_)
        sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        // Slots already flagged are skipped, so a second call in the same update removes the next
        // action with that tag.
        if (!entry->slots[i].removed && entry->slots[i].action->getTag() == tag) {
            markRemoved(*entry, i);
            break;
        }
    }
    if (!updating_)
        sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i)
        markRemoved(*entry, i);
    if (!updating_)
        sweep();
}

void ActionManager::removeAllActions()
{
    for (size_t e = 0; e < entries_.size(); ++e)
        for (size_t i = 0; i < entries_[e]->slots.size(); ++i)
            markRemoved(*entries_[e], i);
    if (!updating_)
        sweep();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const
{
    Entry* entry = findEntry(target);
    if (!entry)
        return nullptr;
    // The returned pointer is borrowed: the slot holds the reference, so a caller that keeps it
    // past a removal needs its own.
    for (auto& slot : entry->slots)
        if (!slot.removed && slot.action->getTag() == tag)
            return slot.action.get();
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const
{
    Entry* entry = findEntry(target);
    if (!entry)
        return 0;
    return static_cast<unsigned>(
        std::count_if(entry->slots.begin(), entry->slots.end(), [](const Entry::Slot& s) { return !s.removed; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (Entry* entry = findEntry(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Entry* entry = findEntry(target))
        entry->paused = false;
}

void ActionManager::update(float dt)
{
    updating_ = true;
    // Actions started by this update's callbacks begin on the next update.
    size_t entryCount = entries_.size();
    for (size_t e = 0; e < entryCount; ++e) {
        Entry& entry = *entries_[e];
        size_t slotCount = entry.slots.size();
        // The pause flag is read before each action, so a callback that pauses its node also holds
        // back the node's remaining actions in this update.
        for (size_t i = 0; i < slotCount && !entry.paused; ++i) {
            if (entry.slots[i].removed)
                continue;
            RefPtr<Action> action = entry.slots[i].action;
            action->step(dt);
            // Slots are indexed afresh after step(), because a callback may have added actions and
            // moved them in memory. An action removed by its own callback is not removed twice.
            if (!entry.slots[i].removed && action->isDone())
                markRemoved(entry, i);
        }
    }
    // Cleared before the sweep, so removals made by the destructors of released nodes are swept at
    // once.
    updating_ = false;
    sweep();
}

bool ActionManager::hasRunningActions() const
{
    for (const auto& entry : entries_)
        if (!entry->paused &&
            std::any_of(entry->slots.begin(), entry->slots.end(), [](const Entry::Slot& s) { return !s.removed; }))
            return true;
    return false;
}

double ActionManager::getTimeUntilChange() const
{
    double quiet = std::numeric_limits<double>::infinity();
    for (const auto& entry : entries_)
        if (!entry->paused)
            for (const Entry::Slot& s : entry->slots)
                if (!s.removed && (quiet = std::min(quiet, s.action->getTimeUntilChange())) <= 0)
                    return 0;
    return quiet;
}

void ActionManager::sweep()
{
    if (!needsSweep_)
        return;
    // Cleared first, so removals made while nodes are released below raise it again and are not
    // lost.
    needsSweep_ = false;
    std::vector<RefPtr<Node>> released;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& slots = (*it)->slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Entry::Slot& s) { return s.removed; }),
                    slots.end());
        if (slots.empty()) {
            byTarget_.erase((*it)->target.get());
            // Released after the bookkeeping, because a node's destructor may stop actions again.
            released.push_back(std::move((*it)->target));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
