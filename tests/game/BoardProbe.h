// Board probes for scenario tests: a no-line base picture to draw on, the board's marks as a text picture, and a
// legal move found on any board.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/BoardWorld.h"

namespace boardtest {

// Three kinds on diagonals: no line anywhere, and no single swap of two plain pigs makes one.
inline const char* const kDiagonals = "3 4 5 3 4 5 3\n"
                                      "4 5 3 4 5 3 4\n"
                                      "5 3 4 5 3 4 5\n"
                                      "3 4 5 3 4 5 3\n"
                                      "4 5 3 4 5 3 4\n"
                                      "5 3 4 5 3 4 5\n"
                                      "3 4 5 3 4 5 3\n";

// One swap from a line: the 1 under the third cell of "1 1 2" swapped up completes it.
inline const char* const kLineBoard = "3  4  5  3  4  5  3\n"
                                      "4  5  3  4  5  3  4\n"
                                      "5  3  4  5  3  4  5\n"
                                      "1  1  2  3  4  5  3\n"
                                      "4  5  1  4  5  3  4\n"
                                      "5  3  4  5  3  4  5\n"
                                      "3  4  5  3  4  5  3\n";

struct Put {
    int x, y;
    const char* token;
};

// The picture with some cells replaced.
inline std::string with(const std::string& base, std::vector<Put> puts)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(base);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream tokens(line);
        std::vector<std::string> row;
        std::string t;
        while (tokens >> t)
            row.push_back(t);
        rows.push_back(row);
    }
    for (const Put& p : puts)
        rows[6 - p.y][p.x] = p.token;
    std::string out;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); i++)
            out += row[i] + (i + 1 < row.size() ? " " : "\n");
    }
    return out;
}

// The diagonals with one possible move at the top right ((6, 5) up onto (6, 6) makes a row of 2s): a deal that is
// not shuffled as play starts.
inline const std::string kPlayable = with(kDiagonals, {{4, 6, "2"}, {5, 6, "2"}, {6, 5, "2"}});

// Rows from the top like the fixture pictures: "x" flagged for removal, "r" a reserved special, "-" no block, "." else.
inline std::string flaggedPicture(const BoardWorld& world)
{
    std::string picture;
    for (int y = PuzzleBoard::kSize - 1; y >= 0; y--) {
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            BlockSprite* b = world.block(x, y);
            char c = !b ? '-' : b->isRemove() ? 'x' : b->isSPReserve() ? 'r' : '.';
            picture += c;
            picture += x < 6 ? " " : "\n";
        }
    }
    return picture;
}

// The first swap (cell, right or upper neighbour) that would make a line; false when the board has none.
inline bool findMove(const BoardWorld& world, int& x1, int& y1, int& x2, int& y2)
{
    PuzzleScene* p = world.m_puzzle;
    for (int x = p->getXStart(); x < p->getXEnd(); x++) {
        for (int y = p->getYStart(); y < p->getYEnd(); y++) {
            const int steps[2][2] = {{1, 0}, {0, 1}};
            for (const auto& s : steps) {
                int nx = x + s[0], ny = y + s[1];
                if (nx >= p->getXEnd() || ny >= p->getYEnd() || !world.block(x, y) || !world.block(nx, ny)) {
                    continue;
                }
                if (p->scanSameTypeBlockNextCheck(p->getTag(x, y), p->getTag(nx, ny), false) ||
                    p->scanSameTypeBlockNextCheck(p->getTag(nx, ny), p->getTag(x, y), false)) {
                    x1 = x, y1 = y, x2 = nx, y2 = ny;
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace boardtest
