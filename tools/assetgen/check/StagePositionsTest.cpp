// Reading stage positions out of the content SQL: the rows the road is drawn through, and the faults named clearly.
#include "tools/assetgen/StagePositions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using assetgen::parseStagePositions;

// The fixture puts traps around three real rows: a table whose name merely begins with stage,
// comments between and after rows, and a quoted text holding a doubled quote, a comma and
// brackets. The name column sits between no and world_no, so reading values by a fixed position
// would give wrong results.
TEST(StagePositions, ReadsColumnsByNameSkippingCommentsAndQuotedText)
{
    const std::string sql = "-- stages, (not a row)\n"
                            "INSERT INTO stage_extra(no, pos_x) VALUES (9, 9);\n"
                            "INSERT INTO stage(no, name, world_no, pos_x, pos_y) VALUES\n"
                            "  -- no name w x y\n"
                            "  (2, 'it''s, (odd)', 1, 718, 370), -- a comment after a row\n"
                            "  (1, '札幌', 1, 420, 330),\n"
                            "  (59, '', 2, 2120, 360);\n";
    auto rows = parseStagePositions(sql);
    // Fatal on a mismatch, because the lines below index up to rows[2].
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].no, 1); // sorted by stage number
    EXPECT_EQ(rows[1].no, 2);
    EXPECT_DOUBLE_EQ(rows[1].x, 718);
    EXPECT_DOUBLE_EQ(rows[1].y, 370);
    EXPECT_EQ(rows[2].world, 2);
    EXPECT_DOUBLE_EQ(rows[2].x, 2120);
}

// Each statement carries one fault. The row number in an expected message counts the value groups:
// in case 5 the stray 4 follows one good group, so it is row 2.
TEST(StagePositions, FaultsAreNamed)
{
    const struct {
        int id;
        const char* sql;
        const char* message; // part of the error
    } cases[] = {
        {1, "CREATE TABLE stage(no integer);", "no stage rows"},
        {2, "INSERT INTO stage(no, world_no, pos_x) VALUES (1, 1, 2);", "no column pos_y"},
        {3, "INSERT INTO stage(no, world_no, pos_x, pos_y) VALUES (1, 1, 2);",
         "stage row 1 has 3 values for 4 columns"},
        {4, "INSERT INTO stage(no, world_no, pos_x, pos_y) VALUES (1, 1, 'left', 3);", "pos_x is not a number"},
        {5, "INSERT INTO stage(no, world_no, pos_x, pos_y) VALUES (1, 1, 2, 3), 4;", "stage row 2 does not start"},
        {6, "INSERT INTO stage(no, world_no, pos_x, pos_y) VALUES (1, 'open, 2, 3);", "unterminated string"},
    };
    // Failures here are not fatal, so one accepted statement does not hide the cases after it.
    for (const auto& c : cases) {
        try {
            parseStagePositions(c.sql);
            ADD_FAILURE() << "case " << c.id << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << "case " << c.id << ": " << e.what();
        }
    }
}

} // namespace
