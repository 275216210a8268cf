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

bool isSpecial(int kind) { return kind == kBlockInoshishi || kind == kBlockBomb || kind == kBlockKinchoki; }
bool isPlain(int kind) { return kind >= kBlockPig1 && kind <= kBlockPig7; }

// What the players need of one cell.
struct CellView {
    int kind = kNone;
    bool caged = false;
    bool fenced = false;
};

struct BoardView {
    CellView cell[PuzzleBoard::kSize][PuzzleBoard::kSize];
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
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            bool present = v.inside(x, y) && puzzle.getBoardEntry(x, y) != -1;
            BlockSprite* block = present ? puzzle.getBlock(puzzle.getTag(x, y)) : nullptr;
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

bool isMovable(const CellView& c) { return c.kind != kNone && !c.caged && c.kind != kBlockUnchi; }

// Would moving the pig at a onto b make a line of its kind through b?
bool makesLineAt(BoardView& v, int ax, int ay, int bx, int by)
{
    int kind = v.cell[ax][ay].kind;
    if (!isPlain(kind)) {
        return false;
    }
    std::swap(v.cell[ax][ay].kind, v.cell[bx][by].kind);
    bool line = runLength(v, bx, by, 1, 0, nullptr) >= 3 || runLength(v, bx, by, 0, 1, nullptr) >= 3;
    std::swap(v.cell[ax][ay].kind, v.cell[bx][by].kind);
    return line;
}

// A swap a person can make that counts: both ends movable, and a special in it or a line made by it.
bool isPossibleSwap(BoardView& v, int ax, int ay, int bx, int by)
{
    const CellView& a = v.cell[ax][ay];
    const CellView& b = v.cell[bx][by];
    if (!isMovable(a) || !isMovable(b)) {
        return false;
    }
    return isSpecial(a.kind) || isSpecial(b.kind) || makesLineAt(v, ax, ay, bx, by) || makesLineAt(v, bx, by, ax, ay);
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

StagePlayer::StagePlayer(Kind kind, uint64_t seed, Goal goal) : kind_(kind), goal_(std::move(goal)), rng_(seed) { }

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
        for (const auto& [kind, count] :
             Util::getDelPigTag(info->getWorldNo(), info->getAreaNo(), info->getStageNo())) {
            if (count > 0) {
                goal.delPigKinds.push_back(kind);
            }
        }
    }
    return goal;
}

std::vector<StagePlayer::Move> StagePlayer::possibleMoves(PuzzleScene& puzzle)
{
    // One look at the board: the scene's own check would look at every block again for each pair.
    BoardView v = viewOf(puzzle);
    std::vector<Move> moves;
    for (int x = v.xStart; x < v.xEnd; x++) {
        for (int y = v.yStart; y < v.yEnd; y++) {
            for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                if (v.inside(nx, ny) && isPossibleSwap(v, x, y, nx, ny)) {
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
    // A pot swapped with a flu pig or an old pig fires nothing and slides back: a possible move that does nothing.
    auto fires = [](int kind, int partner) {
        return isSpecial(kind) && (kind != kBlockKinchoki || partner <= kBlockKinchoki);
    };
    if (isSpecial(ka) || isSpecial(kb)) {
        if (!fires(ka, kb) && !fires(kb, ka)) {
            return -1;
        }
        // Two specials together reach further than either alone, so their reaches add up.
        if (fires(ka, kb)) {
            specialReach(v, ka, move.x2, move.y2, vertical, kb, cells);
        }
        if (fires(kb, ka)) {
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
        if (goal.clearMethod == kClearMethodDelPig &&
            std::find(goal.delPigKinds.begin(), goal.delPigKinds.end(), c.kind) != goal.delPigKinds.end()) {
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
