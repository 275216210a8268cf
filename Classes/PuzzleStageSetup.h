// The stage's board as it opens: the board layer with its cells and frame lines, the deal without ready-made lines,
// and the stage's fixed content laid over the deal (the lesson layouts, the obstacles, the pigs of fixed kinds).
#pragma once

#include <vector>

#include "Classes/BlockKind.h"
#include "engine/Ref.h"

namespace engine {
class Layer;
struct Point;
} // namespace engine
class BlockSprite;
class PuzzleBoard;
class StageInfo;

// What the set-up asks of the puzzle scene it builds the board for.
class PuzzleStageSetupHost {
public:
    virtual ~PuzzleStageSetupHost() = default;

    // The stage in play.
    virtual const StageInfo& playedStage() const = 0;
    // How many pig kinds are dealt: 0 .. count - 1.
    virtual int blockKindCount() const = 0;
    // Has the player ever fired this special (its lesson layout is then not laid)?
    virtual bool hasSeenSpecial(kBlock special) const = 0;
    // The board layer the deal goes on.
    virtual engine::Layer* getBoardLayer() const = 0;
    // The centre of a cell on the board layer.
    virtual engine::Point getPosition(int x, int y) const = 0;
    // Gives the block a kind, as its kind and its next kind, with its picture.
    virtual void changeBlockKind(BlockSprite* block, kBlock kind, const char* frame) = 0;
    // Puts the stage's cages, poop, flu pigs, countdown pigs, goal boxes and fences on the dealt board.
    virtual void placeObstacles() = 0;
};

class PuzzleStageSetup {
public:
    PuzzleStageSetup(PuzzleBoard& board, PuzzleStageSetupHost& host) : m_board(board), m_host(host) { }

    // The cell pitch in points: the height of a pig's picture.
    static float cellSize();
    // A new board layer with its cells and frame lines, the board's blocks to be found on it.
    engine::RefPtr<engine::Layer> createFrameLayer();
    // Deals the board without ready-made lines.
    void showBlock();
    // Would this kind at (x, y) complete a line with the two cells to the left or below?
    bool initScanSameTypeBlock(int x, int y, kBlock kind) const;
    // Lays the stage's fixed content over the deal: lesson layouts, obstacles, fixed kinds; then breaks the lines
    // they made.
    void setStageInit();

private:
    void addFrameLines(engine::Layer* layer, int x, int y, float w, float h);
    void dealBlock(int x, int y, kBlock kind);
    // Each returns the tags of the cells it gave a fixed kind.
    std::vector<int> applyTutorialLayout();
    std::vector<int> applyFixedKinds();
    void breakReadyLines(const std::vector<int>& fixedTags);
    bool isInReadyLine(int x, int y) const;
    int runLength(int x, int y, int dx, int dy) const;
    void giveKind(BlockSprite* block, kBlock kind);

    PuzzleBoard& m_board;
    PuzzleStageSetupHost& m_host;
};
