// The simulated players. Legality comes from the scene's own possible-move check; the greedy rating reads the cells
// as they stand, so the player never sees what the cascade or the refill would bring.
#include "host/StagePlayer.h"

#include <algorithm>
#include <set>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"

namespace {

constexpr int kNone = -1;

// What the rating needs of one cell.
struct CellView {
    int kind = kNone;
    bool caged = false;
    bool fenced = false;
};

struct BoardView {
    CellView cell[7][7];
    int xStart, xEnd, yStart, yEnd;

    bool inside(int x, int y) const { return x >= xStart && x < xEnd && y >= yStart && y < yEnd; }
    int kindAt(int x, int y) const { return inside(x, y) ? cell[x][y].kind : kNone; }
};

BoardView viewOf(PuzzleScene& puzzle)
{
    BoardView v;
    v.xStart = puzzle.getXStart();
    v.xEnd = puzzle.getXEnd();
    v.yStart = puzzle.getYStart();
    v.yEnd = puzzle.getYEnd();
    const std::vector<int>& fences = puzzle.getFenceTags();
    for (int x = 0; x < 7; x++) {
        for (int y = 0; y < 7; y++) {
            BlockSprite* block = v.inside(x, y) ? puzzle.getBlock(puzzle.getTag(x, y)) : nullptr;
            CellView& c = v.cell[x][y];
            if (block) {
                c.kind = block->getBlockType();
                c.caged = block->getOri();
            }
            c.fenced = std::find(fences.begin(), fences.end(), Util::getFenceTag(x, y)) != fences.end();
        }
    }
    return v;
}

bool isSpecial(int kind) { return kind == kBlockInoshishi || kind == kBlockBomb || kind == kBlockKinchoki; }
bool isPlain(int kind) { return kind >= kBlockPig1 && kind <= kBlockPig7; }

// A finger can start on it and slide onto it.
bool isMovable(BlockSprite* block) { return block && !block->getOri() && block->getBlockType() != kBlockUnchi; }

// Length of the run of `kind` through (x, y) along one axis, the cell itself counted.
int runLength(const BoardView& v, int x, int y, int dx, int dy, std::set<std::pair<int, int>>* cells)
{
    int kind = v.kindAt(x, y);
    int n = 1;
    std::vector<std::pair<int, int>> run{{x, y}};
    for (int s : {1, -1}) {
        for (int cx = x + s * dx, cy = y + s * dy; v.kindAt(cx, cy) == kind; cx += s * dx, cy += s * dy) {
            run.emplace_back(cx, cy);
            n++;
        }
    }
    if (cells && n >= 3) {
        cells->insert(run.begin(), run.end());
    }
    return n;
}

// The cells a special fired at (x, y) reaches; the partner's kind for a pot.
void specialReach(const BoardView& v, int kind, int x, int y, bool vertical, int partnerKind,
                  std::set<std::pair<int, int>>& cells)
{
    for (int cx = v.xStart; cx < v.xEnd; cx++) {
        for (int cy = v.yStart; cy < v.yEnd; cy++) {
            bool hit = false;
            if (kind == kBlockInoshishi) {
                hit = vertical ? cx == x : cy == y;
            } else if (kind == kBlockBomb) {
                hit = std::abs(cx - x) <= 1 && std::abs(cy - y) <= 1;
            } else if (kind == kBlockKinchoki) {
                hit = v.kindAt(cx, cy) == partnerKind || (cx == x && cy == y);
            }
            if (hit && v.kindAt(cx, cy) != kNone) {
                cells.insert({cx, cy});
            }
        }
    }
}

} // namespace

StagePlayer::StagePlayer(Kind kind, uint64_t seed, Goal goal) : kind_(kind), goal_(std::move(goal)), rng_(seed) {}

std::optional<StagePlayer::Kind> StagePlayer::kindNamed(const std::string& name)
{
    if (name == "random") {
        return Kind::Random;
    }
    if (name == "greedy") {
        return Kind::Greedy;
    }
    return std::nullopt;
}

StagePlayer::Goal StagePlayer::goalOfStage(int stageNo)
{
    Goal goal;
    auto info = Util::getStageInfo(stageNo);
    if (!info || info->getNo() == 0) {
        return goal;
    }
    goal.clearMethod = info->getClearMethod();
    if (goal.clearMethod == kClearMethodDelPig) {
        for (const auto& [kind, count] : Util::getDelPigTag(info->getWorldNo(), info->getAreaNo(), info->getStageNo())) {
            if (count > 0) {
                goal.delPigKinds.push_back(kind);
            }
        }
    }
    return goal;
}

std::vector<StagePlayer::Move> StagePlayer::possibleMoves(PuzzleScene& puzzle)
{
    std::vector<Move> moves;
    for (int x = puzzle.getXStart(); x < puzzle.getXEnd(); x++) {
        for (int y = puzzle.getYStart(); y < puzzle.getYEnd(); y++) {
            BlockSprite* a = puzzle.getBlock(puzzle.getTag(x, y));
            if (!isMovable(a)) {
                continue;
            }
            for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                if (nx >= puzzle.getXEnd() || ny >= puzzle.getYEnd()) {
                    continue;
                }
                BlockSprite* b = puzzle.getBlock(puzzle.getTag(nx, ny));
                if (!isMovable(b)) {
                    continue;
                }
                int ta = puzzle.getTag(x, y);
                int tb = puzzle.getTag(nx, ny);
                if (isSpecial(a->getBlockType()) || isSpecial(b->getBlockType())
                    || puzzle.scanSameTypeBlockNextCheck(ta, tb, false) || puzzle.scanSameTypeBlockNextCheck(tb, ta, false)) {
                    moves.push_back({x, y, nx, ny});
                }
            }
        }
    }
    return moves;
}

double StagePlayer::rate(PuzzleScene& puzzle, const Move& move, const Goal& goal)
{
    BoardView v = viewOf(puzzle);
    int ka = v.cell[move.x1][move.y1].kind;
    int kb = v.cell[move.x2][move.y2].kind;
    bool vertical = move.x1 == move.x2;
    std::set<std::pair<int, int>> cells;
    double made = 0;
    if (isSpecial(ka) || isSpecial(kb)) {
        // A special swapped fires; two together reach further than either alone, so their reaches add up.
        if (isSpecial(ka)) {
            specialReach(v, ka, move.x2, move.y2, vertical, kb, cells);
        }
        if (isSpecial(kb)) {
            specialReach(v, kb, move.x1, move.y1, vertical, ka, cells);
        }
        made = isSpecial(ka) && isSpecial(kb) ? 10 : 2;
    } else {
        std::swap(v.cell[move.x1][move.y1].kind, v.cell[move.x2][move.y2].kind);
        for (auto [x, y] : {std::pair{move.x1, move.y1}, std::pair{move.x2, move.y2}}) {
            if (!isPlain(v.kindAt(x, y))) {
                continue;
            }
            int h = runLength(v, x, y, 1, 0, &cells);
            int vv = runLength(v, x, y, 0, 1, &cells);
            int longest = std::max(h, vv);
            if (longest >= 5) {
                made += 6;
            } else if (h >= 3 && vv >= 3) {
                made += 4;
            } else if (longest == 4) {
                made += 3;
            }
        }
    }
    double value = static_cast<double>(cells.size()) + made;
    for (auto [x, y] : cells) {
        const CellView& c = v.cell[x][y];
        if (goal.clearMethod == kClearMethodOri && c.caged) {
            value += 3;
        }
        if (goal.clearMethod == kClearMethodFence && c.fenced) {
            value += 3;
        }
        if (goal.clearMethod == kClearMethodDelPig
            && std::find(goal.delPigKinds.begin(), goal.delPigKinds.end(), c.kind) != goal.delPigKinds.end()) {
            value += 2;
        }
    }
    return value;
}

std::optional<StagePlayer::Move> StagePlayer::choose(PuzzleScene& puzzle)
{
    std::vector<Move> moves = possibleMoves(puzzle);
    if (moves.empty()) {
        return std::nullopt;
    }
    if (kind_ == Kind::Random) {
        return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng_)];
    }
    std::uniform_real_distribution<double> tieBreak(0, 0.5);
    const Move* best = nullptr;
    double bestValue = -1;
    for (const Move& m : moves) {
        double value = rate(puzzle, m, goal_) + tieBreak(rng_);
        if (value > bestValue) {
            bestValue = value;
            best = &m;
        }
    }
    return *best;
}
