// Where each stage's node sits on its world's story map, read from the stage rows of the content SQL.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct StagePosition {
    int no = 0; // global stage number
    int world = 0;
    double x = 0; // design units; the map shows them at half size, y running up from the map's bottom
    double y = 0;
};

// The stage rows of an SQL text ("INSERT INTO stage(...) VALUES (...), ...;"), in stage-number order.
// Throws std::runtime_error naming the fault when the text has no stage rows or a row is malformed.
std::vector<StagePosition> parseStagePositions(const std::string& sql);

// Makes `positions` the ones the story-map tiles are drawn with; call before drawing starts.
void useStagePositions(std::vector<StagePosition> positions);
// The positions in use (empty until set).
const std::vector<StagePosition>& stagePositions();

// The stages of one world in play order.
std::vector<StagePosition> worldStages(int world);

} // namespace assetgen
