// The special pigs in play: the boar, the big black pig and the golden pot fired alone, in pairs, when another
// special reaches them and after the stage; which of them a stage may make, and which the player has fired before.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/BlockKind.h"
#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace engine {
class Action;
class Animate;
class Layer;
class Node;
struct Point;
struct Size;
} // namespace engine
class BlockSprite;
class ModalLayer;
class PuzzleBoard;

// What the specials ask of the puzzle around the board.
class PuzzleSpecialsHost {
public:
    virtual ~PuzzleSpecialsHost() = default;

    // The plain pig kinds in play.
    virtual int blockKindCount() const = 0;
    // How long a removed block takes to shrink away.
    virtual float removeDuration() const = 0;
    // Design units to points in the puzzle.
    virtual float popupScale() const = 0;
    // The window's size in points.
    virtual engine::Size windowSize() const = 0;
    // The scene layer: the runners and blasts cross it, and the specials' timed steps run on it.
    virtual engine::Node* sceneLayer() = 0;
    // The node the popups are added to: the double pot's show stands on it.
    virtual engine::Node* popupParent() const = 0;
    // The board layer the blocks stand on.
    virtual engine::Layer* getBoardLayer() const = 0;
    // A new touch-swallowing layer.
    virtual engine::RefPtr<ModalLayer> createModalLayer() = 0;
    // Starts a removal pass, or waits while one is finishing.
    virtual void removeBlock(float dt) = 0;
    // A removed block (or a runner) is scored and deleted.
    virtual void removingBlock(engine::Node* node) = 0;
    // Gives a block the picture, sound and effects of its special kind.
    virtual void dressAsSpecial(BlockSprite* block, kBlock kind) = 0;
    // Plays a sound when sound is on.
    virtual void playSound(const char* name) const = 0;
    // A particle effect on parent at a point of it, removed when it has run out.
    virtual void addEffect(engine::Node* parent, const char* file, const engine::Point& at, int z) = 0;
};

class PuzzleSpecials : public engine::Ref {
public:
    // Which way a boar runs.
    enum kDirection {
        kDirectionHorizontal = 0,
        kDirectionVertical = 1,
    };

    PuzzleSpecials(PuzzleBoard& board, PuzzleSpecialsHost& host) : m_board(board), m_host(host) { }

    // Reads which specials the stage may make: each from its own stage on, or on any stage once fired.
    void startStage(int stageNo);
    // May a line give birth to this special on the stage (boar, big black pig, golden pot)?
    bool canMakeSpecial(kBlock special) const;
    // Has the player fired this special before (its lesson's board is then not laid)?
    bool isSeen(kBlock special) const;
    // The pot's bombs start their stagger afresh.
    void resetBombDelay() { m_bombDelay = 0; }

    // Fires the special the player swapped (a pot before a boar before a big black pig); false when neither block is
    // one, or a pot's partner has no kind to give it.
    bool fireSwappedSpecial(BlockSprite* a, BlockSprite* b, bool vertical);
    // Fires the boar at tag along dir; otherTag is the swap partner or 0.
    void doInoshishi(int tag, int otherTag, kDirection dir);
    // Fires the boar node in a random direction.
    void startInoshishi(engine::Node* node);
    // Turns every pig with a pending boar into a boar, each firing 0.5 s later.
    void changeInoshishi(engine::Node* node);
    // Fires the big black pig at tag; otherTag is the swap partner or 0.
    void doBomb(int tag, int otherTag);
    // Fires the big black pig node.
    void startBomb(engine::Node* node);
    // The blast has grown: its cells go.
    void doBombAfter(engine::Node* node);
    // Turns every pig with a pending bomb into a big black pig, firing 0.35 s apart.
    void changeBomb(engine::Node* node);
    // Fires the golden pot at tag; otherTag is the swap partner or 0.
    void doKinchoki(int tag, int otherTag);
    // Two pots swapped together: the whole board, after its show.
    void doKinchokiAndKinchoki(int tag, int otherTag);
    // The double pot's show is over: every block is hit.
    void doKinchokiCircleAfter(engine::Node* node);
    // Fires the first reserved special; true when one fired.
    bool doReserveSP();
    // Fires the first special left on the board; true when one fired.
    bool doClearBonusSP();
    // The pulse of a reserved special: up to 1.2 and back, forever.
    static engine::RefPtr<engine::Action> ScaleToRepeat();
    // The frames played perFrame seconds each, loops times over; null when none of them exists.
    static engine::RefPtr<engine::Animate> animationOf(const std::vector<std::string>& frames, float perFrame,
                                                       unsigned loops);

private:
    void hitBlock(BlockSprite* block, kRemove reason);
    bool hasUntakenRemoval();
    void removeBlockAfter(float delay);
    engine::Point screenPositionOf(engine::Node* block) const;
    kDirection randomDirection();
    void runBoar(BlockSprite* boar, kDirection dir, PositionIndex target, bool wide);
    std::vector<BlockSprite*> pendingSpecials();
    // The pot's partners take their special kind, each dressed by dress, which answers the delay before start fires it.
    void turnPendingSpecials(engine::SEL_CallFuncN start, const std::function<float(BlockSprite*)>& dress);
    void fireSpecial(BlockSprite* block, kDirection boarDir);
    // The first time a special fires is stored, so that it is made on every stage from then on.
    static void storeFirstUse(const char* key, bool& seen);

    PuzzleBoard& m_board;
    PuzzleSpecialsHost& m_host;
    float m_bombDelay = 0;
    bool m_canInoshishi = false, m_canBomb = false, m_canKinchoki = false;
    bool m_seenInoshishi = false, m_seenBomb = false, m_seenKinchoki = false;
};
