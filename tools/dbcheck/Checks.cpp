// Stage, layout and catalogue invariants, each a query whose every row is one violation.
#include "tools/dbcheck/Checks.h"

#include "tools/dbcheck/StageBounds.h"

#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Views the queries share: a readable label per stage and every cell-based layout row in one list.
const char* const kViews = R"sql(
CREATE TEMP VIEW IF NOT EXISTS st AS
  SELECT *, printf('stage %d (%d-%d-%d)', no, world_no, area_no, stage_no) AS label,
         CASE stage_size WHEN 5 THEN 1 ELSE 0 END AS lo, CASE stage_size WHEN 5 THEN 5 ELSE 6 END AS hi
  FROM stage;
CREATE TEMP VIEW IF NOT EXISTS cell AS
            SELECT 'ori' AS tbl, world_no, area_no, stage_no, x, y FROM ori
  UNION ALL SELECT 'unchi', world_no, area_no, stage_no, x, y FROM unchi
  UNION ALL SELECT 'infl', world_no, area_no, stage_no, x, y FROM infl
  UNION ALL SELECT 'oldpig', world_no, area_no, stage_no, x, y FROM oldpig
  UNION ALL SELECT 'fence', world_no, area_no, stage_no, x, y FROM fence
  UNION ALL SELECT 'blankcell', world_no, area_no, stage_no, x, y FROM blankcell
  UNION ALL SELECT 'pigpos', world_no, area_no, stage_no, x, y FROM pigpos;
CREATE TEMP TABLE IF NOT EXISTS nums AS
  WITH RECURSIVE c(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM c WHERE value < 99) SELECT value FROM c;
CREATE TEMP VIEW IF NOT EXISTS area AS
  SELECT 1 AS world_no, value AS area_no FROM nums WHERE value <= 9
  UNION ALL SELECT 2, value FROM nums WHERE value <= 5;
)sql";

// One rule about the whole database, written as a query that looks for its breaches: no rows means
// the rule holds, and each row is one line of the report. Adding a rule takes only a new entry in
// the table below, since runQuery treats all entries alike. It reads the first column only, so a
// query has to build its complete message, with the stage label or the row's number, in that
// column.
struct SqlCheck {
    const char* what; // shown when the query itself fails
    const char* sql;  // each row's first column is one violation
    // Set for rules about how features are spread over the stage list, such as two obstacles first
    // appearing on the same stage, and left out elsewhere, where the default false applies.
    // Violations of such a rule still count as violations; they are also listed a second time in
    // the report's pacing list, so a reader of the report can tell them apart.
    bool pacing = false;
};

// The queries lean on the shared names st, cell, nums and area, so those must exist on the
// connection first. Limits are written into the queries: a stage list of another length means
// changing 99, 58 and 59 in several entries. An aggregate without GROUP BY still gives one row for
// an empty table, so an empty stage table is reported as 0 rows, expected 99. Where a flag is
// compared with a count, both directions are caught: flag 1 with no rows, and flag 0 with 2 rows.
// Pig targets may total 3 per move: 20 moves allow 60, and 61 is reported.
const SqlCheck kChecks[] = {
    // ---- the stage list ----
    {"stage count", R"(SELECT printf('stage: %d rows, expected 99', count(*)) FROM stage HAVING count(*) != 99)"},
    {"stage numbers", R"(SELECT printf('stage %d: missing', value) FROM nums WHERE value <= 99 AND
                          value NOT IN (SELECT no FROM stage))"},
    {"worlds", R"(SELECT label || ': world ' || world_no || ', expected ' || (CASE WHEN no <= 58 THEN 1 ELSE 2 END)
                  FROM st WHERE world_no != (CASE WHEN no <= 58 THEN 1 ELSE 2 END))"},
    {"areas", R"(SELECT label || ': no such area in its world' FROM st
                 WHERE (world_no, area_no) NOT IN (SELECT world_no, area_no FROM area))"},
    {"area has stages", R"(SELECT printf('world %d area %d: no stage 1', world_no, area_no) FROM area a
                           WHERE NOT EXISTS (SELECT 1 FROM stage s WHERE s.world_no = a.world_no
                                             AND s.area_no = a.area_no AND s.stage_no = 1))"},
    {"stage numbering", R"(SELECT s.label || ': stage_no should be ' || (1 + (SELECT count(*) FROM stage t
                             WHERE t.world_no = s.world_no AND t.area_no = s.area_no AND t.no < s.no))
                           FROM st s WHERE s.stage_no != 1 + (SELECT count(*) FROM stage t
                             WHERE t.world_no = s.world_no AND t.area_no = s.area_no AND t.no < s.no))"},
    {"area order", R"(SELECT s.label || ': comes after a stage of a later area' FROM st s
                      WHERE EXISTS (SELECT 1 FROM stage t WHERE t.world_no = s.world_no AND t.no < s.no
                                    AND t.area_no > s.area_no))"},
    {"area sizes", R"(SELECT printf('world %d area %d: %d stages, at most 14', world_no, area_no, count(*))
                      FROM stage GROUP BY world_no, area_no HAVING count(*) > 14)"},
    {"first area", R"(SELECT printf('world 1 area 1: %d stages, the tutorials need at least 5', count(*))
                      FROM stage WHERE world_no = 1 AND area_no = 1 HAVING count(*) < 5)"},
    {"flags", R"(SELECT label || ': flag columns must hold 0 or 1 (hard_block 0)' FROM st
                 WHERE fence NOT IN (0, 1) OR unchi NOT IN (0, 1) OR ori NOT IN (0, 1) OR infl NOT IN (0, 1)
                    OR blank_cell NOT IN (0, 1) OR hard_block != 0)"},
    {"names", R"(SELECT label || ': no name' FROM st WHERE name_kana IS NULL AND name IS NOT NULL AND name != '')"},
    {"gentle start", R"(SELECT label || ': the first stage must be a move-limited score stage' FROM st
                        WHERE no = 1 AND (time != 0 OR clear_method != 1 OR move_count < 15))"},
    {"tutorial stages", R"(SELECT label || ': tutorial stage must be 7x7, at least 5 kinds, no obstacles, no time limit'
                           FROM st WHERE no IN (3, 4, 5) AND (stage_size != 7 OR block_kind < 5 OR time != 0
                             OR fence + unchi + ori + infl + blank_cell + oldpig_count + oldpig_fall_limit != 0
                             OR clear_method != 1))"},
    {"tutorial layouts", R"(SELECT printf('stage %d: %s rows would spoil the tutorial layout', s.no, c.tbl)
                            FROM stage s JOIN cell c USING (world_no, area_no, stage_no) WHERE s.no IN (3, 4, 5))"},
    {"kind-reducing stages", R"(SELECT label || CASE no WHEN 91 THEN ': must be timed 120 s with at least 5 kinds'
                                                   ELSE ': must be timed with at least 4 kinds' END
                                FROM st WHERE (no IN (35, 57) AND (time < 1 OR block_kind < 4))
                                           OR (no = 91 AND (time != 120 OR block_kind < 5)))"},
    {"timed stages", R"(SELECT printf('stage: only %d timed stages, expected 35, 57, 91 and a few more', count(*))
                        FROM stage WHERE time > 0 HAVING count(*) < 5)",
     true},
    {"pink nodes", R"(SELECT s.label || CASE WHEN s.stage_kind = 2 THEN ': pink node without a clear item'
                                            ELSE ': has a clear item but is not a pink node' END
                      FROM st s WHERE (s.stage_kind = 2) != EXISTS (SELECT 1 FROM clear_item c
                        WHERE c.world_no = s.world_no AND c.area_no = s.area_no AND c.stage_no = s.stage_no))"},
    {"map range", R"(SELECT label || printf(': map position (%d,%d) outside 0..2560', pos_x, pos_y) FROM st
                     WHERE pos_x NOT BETWEEN 0 AND 2560 OR pos_y NOT BETWEEN 0 AND 2560)"},
    {"map spacing",
     R"(SELECT a.label || ' and ' || b.label || printf(': nodes (%d,%d) and (%d,%d) are closer than 90 on the map', a.pos_x, a.pos_y, b.pos_x, b.pos_y)
                       FROM st a JOIN st b ON a.world_no = b.world_no AND a.no < b.no
                       WHERE (a.pos_x - b.pos_x) * (a.pos_x - b.pos_x) + (a.pos_y - b.pos_y) * (a.pos_y - b.pos_y) < 8100)"},
    {"map direction",
     R"(SELECT printf('world %d: the path must start at the bottom of the map and end near the top', world_no)
                         FROM stage GROUP BY world_no
                         HAVING min(CASE WHEN no IN (1, 59) THEN pos_y END) > min(pos_y) + 100
                             OR max(CASE WHEN no IN (58, 99) THEN pos_y END) < max(pos_y) - 300
                             OR min(CASE WHEN no IN (1, 59) THEN pos_y END) > 640)"},

    {"one new feature at a time", R"(WITH feature(name, first) AS (
                                       SELECT 'caged pigs', min(no) FROM stage WHERE ori = 1
                                       UNION ALL SELECT 'poop', min(no) FROM stage WHERE unchi = 1
                                       UNION ALL SELECT 'flu pigs', min(no) FROM stage WHERE infl = 1
                                       UNION ALL SELECT 'pigs to remove', min(no) FROM stage WHERE clear_method = 3
                                       UNION ALL SELECT 'fences', min(no) FROM stage WHERE fence = 1
                                       UNION ALL SELECT 'countdown pigs', min(no) FROM stage WHERE oldpig_count > 0
                                       UNION ALL SELECT 'holes', min(no) FROM stage WHERE blank_cell = 1)
                                     SELECT printf('stage %d: introduces both %s and %s', a.first, a.name, b.name)
                                     FROM feature a JOIN feature b ON a.first = b.first AND a.name < b.name
                                     UNION ALL SELECT 'stage: no stage has ' || name FROM feature WHERE first IS NULL)",
     true},
    {"clear methods in both worlds", R"(SELECT printf('world %d: never uses clear method %d', w.value, m.value)
                                        FROM nums w, nums m WHERE w.value <= 2 AND m.value <= 4
                                        AND NOT EXISTS (SELECT 1 FROM stage WHERE world_no = w.value AND clear_method = m.value))",
     true},

    // ---- layouts ----
    {"layout stages", R"(SELECT printf('%s (%d-%d-%d): no such stage', c.tbl, c.world_no, c.area_no, c.stage_no)
                         FROM cell c WHERE NOT EXISTS (SELECT 1 FROM stage s WHERE s.world_no = c.world_no
                           AND s.area_no = c.area_no AND s.stage_no = c.stage_no)
                         UNION ALL SELECT printf('del_pig (%d-%d-%d): no such stage', d.world_no, d.area_no, d.stage_no)
                         FROM del_pig d WHERE NOT EXISTS (SELECT 1 FROM stage s WHERE s.world_no = d.world_no
                           AND s.area_no = d.area_no AND s.stage_no = d.stage_no))"},
    {"inside the board", R"(SELECT printf('%s %s (%d,%d): outside the %dx%d board', s.label, c.tbl, c.x, c.y,
                                          s.stage_size, s.stage_size)
                            FROM st s JOIN cell c USING (world_no, area_no, stage_no)
                            WHERE c.x NOT BETWEEN s.lo AND s.hi OR c.y NOT BETWEEN s.lo AND s.hi)"},
    {"not on a hole", R"(SELECT printf('%s %s (%d,%d): on a hole', s.label, c.tbl, c.x, c.y)
                         FROM st s JOIN cell c USING (world_no, area_no, stage_no)
                         JOIN blankcell b USING (world_no, area_no, stage_no, x, y) WHERE c.tbl != 'blankcell')"},
    {"one per cell", R"(SELECT printf('%s %s (%d,%d): %d rows for one cell', s.label, c.tbl, c.x, c.y, count(*))
                        FROM st s JOIN cell c USING (world_no, area_no, stage_no)
                        GROUP BY s.no, c.tbl, c.x, c.y HAVING count(*) > 1)"},
    {"one obstacle per cell", R"(SELECT printf('%s (%d,%d): both %s and %s', s.label, a.x, a.y, a.tbl, b.tbl)
                                 FROM st s JOIN cell a USING (world_no, area_no, stage_no)
                                 JOIN cell b USING (world_no, area_no, stage_no, x, y)
                                 WHERE a.tbl < b.tbl AND a.tbl IN ('ori', 'unchi', 'infl', 'oldpig')
                                   AND b.tbl IN ('ori', 'unchi', 'infl', 'oldpig'))"},
    {"flags match layouts", R"(SELECT s.label || ': flag ' || f.flag || ' is ' || f.value || ' but the stage has '
                                      || f.n || ' ' || f.tbl || ' rows'
                               FROM st s JOIN (
                                 SELECT world_no, area_no, stage_no, 'fence' AS flag, fence AS value, 'fence' AS tbl,
                                   (SELECT count(*) FROM fence f WHERE f.world_no = s.world_no AND f.area_no = s.area_no AND f.stage_no = s.stage_no) AS n FROM stage s
                                 UNION ALL SELECT world_no, area_no, stage_no, 'unchi', unchi, 'unchi',
                                   (SELECT count(*) FROM unchi f WHERE f.world_no = s.world_no AND f.area_no = s.area_no AND f.stage_no = s.stage_no) FROM stage s
                                 UNION ALL SELECT world_no, area_no, stage_no, 'ori', ori, 'ori',
                                   (SELECT count(*) FROM ori f WHERE f.world_no = s.world_no AND f.area_no = s.area_no AND f.stage_no = s.stage_no) FROM stage s
                                 UNION ALL SELECT world_no, area_no, stage_no, 'infl', infl, 'infl',
                                   (SELECT count(*) FROM infl f WHERE f.world_no = s.world_no AND f.area_no = s.area_no AND f.stage_no = s.stage_no) FROM stage s
                                 UNION ALL SELECT world_no, area_no, stage_no, 'blank_cell', blank_cell, 'blankcell',
                                   (SELECT count(*) FROM blankcell f WHERE f.world_no = s.world_no AND f.area_no = s.area_no AND f.stage_no = s.stage_no) FROM stage s
                               ) f USING (world_no, area_no, stage_no)
                               WHERE (f.value = 1) != (f.n > 0))"},
    {"countdown settings",
     R"(SELECT s.label || ': countdown rows or a fall limit need oldpig_count above 0, and a count needs either'
                              FROM st s WHERE (oldpig_count > 0) != (oldpig_fall_limit > 0 OR EXISTS (SELECT 1 FROM oldpig o
                                WHERE o.world_no = s.world_no AND o.area_no = s.area_no AND o.stage_no = s.stage_no))
                                )"},
    {"clear method needs",
     R"(SELECT s.label || CASE WHEN s.clear_method = 2 AND s.ori != 1 THEN ': frees cages but has none'
                                                                     WHEN s.clear_method = 4 AND s.fence != 1 THEN ': breaks fences but has none'
                                                                     ELSE ': pig targets and clear method disagree' END
                              FROM st s WHERE (s.clear_method = 2 AND s.ori != 1) OR (s.clear_method = 4 AND s.fence != 1)
                                OR ((s.clear_method = 3) != EXISTS (SELECT 1 FROM del_pig d WHERE d.world_no = s.world_no
                                      AND d.area_no = s.area_no AND d.stage_no = s.stage_no)))"},
    {"pig targets", R"(SELECT printf('%s del_pig kind %d: %s', s.label, d.kind,
                              CASE WHEN d.kind NOT BETWEEN 1 AND s.block_kind THEN 'the stage does not deal this kind'
                                   ELSE 'count must be above 0' END)
                       FROM st s JOIN del_pig d USING (world_no, area_no, stage_no)
                       WHERE d.kind NOT BETWEEN 1 AND s.block_kind OR d.num <= 0
                       UNION ALL SELECT printf('%s del_pig kind %d: %d rows', s.label, d.kind, count(*))
                       FROM st s JOIN del_pig d USING (world_no, area_no, stage_no) GROUP BY s.no, d.kind HAVING count(*) > 1
                       UNION ALL SELECT printf('%s del_pig: %d pigs to remove is more than the limit allows', s.label, sum(d.num))
                       FROM st s JOIN del_pig d USING (world_no, area_no, stage_no) GROUP BY s.no
                       HAVING sum(d.num) > CASE WHEN s.time > 0 THEN s.time ELSE 3 * s.move_count END)"},
    {"fixed kinds", R"(SELECT printf('%s pigpos (%d,%d): kind %d is not dealt here', s.label, p.x, p.y, p.kind)
                       FROM st s JOIN pigpos p USING (world_no, area_no, stage_no) WHERE p.kind NOT BETWEEN 1 AND s.block_kind)"},
    {"unused tables", R"(SELECT 'hard_block: must stay empty' WHERE EXISTS (SELECT 1 FROM hard_block)
                         UNION ALL SELECT 'create_block: must stay empty' WHERE EXISTS (SELECT 1 FROM create_block))"},

    // ---- catalogues ----
    {"items",
     R"(SELECT printf('item %d: missing', value) FROM nums WHERE value <= 9 AND  value NOT IN (SELECT no FROM item)
                 UNION ALL SELECT printf('item %d: not one of 1..9', no) FROM item WHERE no NOT BETWEEN 1 AND 9
                 UNION ALL SELECT printf('item %d: needs a name, a detail and (below 9) a price', no) FROM item
                 WHERE name IS NULL OR name = '' OR detail IS NULL OR detail = '' OR (no < 9 AND price <= 0))"},
    {"clear items", R"(SELECT printf('clear_item %d: missing', value) FROM nums WHERE value <= 41 AND
                        value NOT IN (SELECT no FROM clear_item)
                       UNION ALL SELECT printf('clear_item %d: not one of 1..41', no) FROM clear_item WHERE no NOT BETWEEN 1 AND 41
                       UNION ALL SELECT printf('clear_item %d: no such stage (%d-%d-%d)', c.no, c.world_no, c.area_no, c.stage_no)
                       FROM clear_item c WHERE NOT EXISTS (SELECT 1 FROM stage s WHERE s.world_no = c.world_no
                         AND s.area_no = c.area_no AND s.stage_no = c.stage_no)
                       UNION ALL SELECT printf('clear_item %d: kind %d, expected 1 (object) or 2 (pig)', no, kind)
                       FROM clear_item WHERE kind NOT IN (1, 2)
                       UNION ALL SELECT printf('clear_item %d: needs a name and a detail with a / line break', no)
                       FROM clear_item WHERE name IS NULL OR name = '' OR detail NOT LIKE '%/%'
                       UNION ALL SELECT printf('clear_item (%d-%d-%d): %d items for one stage', world_no, area_no, stage_no, count(*))
                       FROM clear_item GROUP BY world_no, area_no, stage_no HAVING count(*) > 1
                       UNION ALL SELECT 'clear_item: both pictures families (kind 1 and 2) must be used'
                       WHERE (SELECT count(DISTINCT kind) FROM clear_item) < 2)"},
    {"clear item order", R"(SELECT printf('clear_item %d: numbered out of stage order', a.no)
                            FROM clear_item a JOIN stage sa ON (sa.world_no, sa.area_no, sa.stage_no) = (a.world_no, a.area_no, a.stage_no)
                            JOIN clear_item b ON b.no = a.no + 1
                            JOIN stage sb ON (sb.world_no, sb.area_no, sb.stage_no) = (b.world_no, b.area_no, b.stage_no)
                            WHERE sb.no <= sa.no)"},
    {"special items", R"(SELECT printf('world %d area %d: no special item', a.world_no, a.area_no) FROM area a
                         WHERE NOT EXISTS (SELECT 1 FROM sp_item p WHERE p.world_no = a.world_no AND p.area_no = a.area_no)
                         UNION ALL SELECT printf('sp_item %d: must be number %d of the area order', p.no,
                                                 CASE p.world_no WHEN 1 THEN p.area_no ELSE 9 + p.area_no END)
                         FROM sp_item p WHERE p.no != CASE p.world_no WHEN 1 THEN p.area_no ELSE 9 + p.area_no END
                         UNION ALL SELECT printf('sp_item %d: needs a name and a detail with a / line break', no)
                         FROM sp_item WHERE name IS NULL OR name = '' OR detail NOT LIKE '%/%')"},

    // ---- stories ----
    {"area stories", R"(SELECT printf('world %d area %d: no story before stage 1', a.world_no, a.area_no) FROM area a
                        WHERE NOT EXISTS (SELECT 1 FROM story t WHERE (t.world_no, t.area_no, t.stage_no, t.isStart)
                                          = (a.world_no, a.area_no, 1, 1))
                        UNION ALL SELECT printf('world %d area %d: no story after its last stage %d', a.world_no, a.area_no,
                                                (SELECT max(stage_no) FROM stage s WHERE s.world_no = a.world_no AND s.area_no = a.area_no))
                        FROM area a WHERE NOT EXISTS (SELECT 1 FROM story t WHERE t.world_no = a.world_no
                          AND t.area_no = a.area_no AND t.isStart = 0 AND t.stage_no =
                          (SELECT max(stage_no) FROM stage s WHERE s.world_no = a.world_no AND s.area_no = a.area_no)))"},
    {"story stages",
     R"(SELECT printf('story %d: no stage (%d-%d-%d)', t.no, t.world_no, t.area_no, t.stage_no) FROM story t
                        WHERE NOT EXISTS (SELECT 1 FROM stage s WHERE s.world_no = t.world_no AND s.area_no = t.area_no
                                          AND s.stage_no = t.stage_no))"},
    {"story columns", R"(SELECT printf('story %d: %s', no,
                           CASE WHEN isStart NOT IN (0, 1) THEN 'isStart must be 0 or 1'
                                WHEN pos NOT IN (0, 1) THEN 'pos must be 0 or 1'
                                WHEN move_type NOT BETWEEN 0 AND 4 THEN 'move_type must be 0..4'
                                WHEN next_together NOT IN (0, 1) THEN 'next_together must be 0 or 1'
                                WHEN fukidashi NOT IN (0, 1) THEN 'fukidashi must be 0 or 1'
                                WHEN tag NOT BETWEEN 1 AND 19 THEN 'tag must be a character 1..19'
                                WHEN image_file != printf('chara%02d_%d.png', tag, CAST(substr(image_file, 9, 1) AS int))
                                  OR substr(image_file, 9, 1) NOT IN ('1', '2', '3')
                                  THEN 'image_file ' || image_file || ' is not a picture of character ' || tag
                                WHEN fukidashi = 1 AND (move_type != 0 OR message NOT GLOB 'fukidashi[01][0-9].png'
                                  OR CAST(substr(message, 10, 2) AS int) NOT BETWEEN 1 AND 12)
                                  THEN 'bubble ' || message || ' must be a speech line naming fukidashi01..12.png'
                                WHEN instr(message, char(10)) OR instr(message, '"') THEN 'message holds a newline or a double quote'
                                ELSE 'next_together on an entrance is ignored' END)
                         FROM story WHERE isStart NOT IN (0, 1) OR pos NOT IN (0, 1) OR move_type NOT BETWEEN 0 AND 4
                           OR next_together NOT IN (0, 1) OR fukidashi NOT IN (0, 1) OR tag NOT BETWEEN 1 AND 19
                           OR image_file != printf('chara%02d_%d.png', tag, CAST(substr(image_file, 9, 1) AS int))
                           OR substr(image_file, 9, 1) NOT IN ('1', '2', '3')
                           OR (fukidashi = 1 AND (move_type != 0 OR message NOT GLOB 'fukidashi[01][0-9].png'
                               OR CAST(substr(message, 10, 2) AS int) NOT BETWEEN 1 AND 12))
                           OR instr(message, char(10)) OR instr(message, '"')
                           OR (move_type IN (1, 2) AND next_together = 1))"},
    {"story language", R"(SELECT 'story: the scripts must use ' || what FROM (
                            SELECT 'every move type' AS what WHERE (SELECT count(DISTINCT move_type) FROM story) < 5
                            UNION ALL SELECT 'next_together lines' WHERE NOT EXISTS (SELECT 1 FROM story WHERE next_together = 1)
                            UNION ALL SELECT 'speech bubbles' WHERE NOT EXISTS (SELECT 1 FROM story WHERE fukidashi = 1)
                            UNION ALL SELECT 'both sides' WHERE (SELECT count(DISTINCT pos) FROM story) < 2
                            UNION ALL SELECT '/ line breaks' WHERE NOT EXISTS (SELECT 1 FROM story WHERE message LIKE '%/%')))"},
    {"story text", R"(WITH RECURSIVE part(no, rest, line, n) AS (
                        SELECT no, message || '/', '', 0 FROM story WHERE fukidashi = 0 AND move_type = 0 AND message != ''
                        UNION ALL SELECT no, substr(rest, instr(rest, '/') + 1), substr(rest, 1, instr(rest, '/') - 1), n + 1
                        FROM part WHERE rest != '')
                      SELECT printf('story %d: line "%s" is %d characters, at most 18', no, line, length(line)) FROM part
                      WHERE n > 0 AND length(line) > 18
                      UNION ALL SELECT printf('story %d: %d lines, the box holds 3', no, max(n)) FROM part GROUP BY no HAVING max(n) > 3)"},
};

// Runs one entry and turns its rows into report lines. A query that cannot be compiled, or that
// breaks off while running, becomes a line of its own, so a check that did not do its work never
// looks like one that passed. Nothing is thrown or returned for such a failure; checkWithSql
// simply goes on with the next entry. Both ways out finalize the statement.
void runQuery(sqlite3* db, const SqlCheck& check, CheckReport& report)
{
    // Starts as null because the failure branch finalizes it too, and SQLite defines finalizing a
    // null statement as doing nothing.
    sqlite3_stmt* stmt = nullptr;
    // The -1 makes SQLite read the text up to its terminating zero. SQLite looks up the tables
    // behind a view when a query uses the view, not when the view is created, so a missing table
    // or column shows up here. It then costs only the checks that touch it, each with a line
    // naming the check and SQLite's reason, while the others still run.
    if (sqlite3_prepare_v2(db, check.sql, -1, &stmt, nullptr) != SQLITE_OK) {
        report.add(std::string("check '") + check.what + "' could not run: " + sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return;
    }
    // Declared outside the loop because its last value tells afterwards whether the rows ended
    // normally or the query broke off.
    int rc;
    // A single entry can give many rows, and each becomes its own line. In the map spacing check
    // the pairs are joined with a.no < b.no, so two nodes that are too close give one line and not
    // two, and three nodes all close to each other give three. The distance is compared squared:
    // nodes 90 apart in a straight line give 8100, which is not below the limit and passes, while
    // 89 apart gives 7921 and is reported.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // SQLite owns this text and keeps it only until the next step or finalize, so it has to be
        // used within this pass of the loop.
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // In SQL, joining text with a NULL by || gives NULL, so a message built from an empty
        // column can arrive as a null pointer. The row is a violation all the same, so the name of
        // the check stands in for the lost text instead of the row being dropped.
        report.add(text ? reinterpret_cast<const char*>(text) : check.what);
        // The copy is taken from the end of the violations list, so it relies on the add just
        // above having put the line there. Keep this after the add. The messages about a query
        // that could not run or broke off do not pass through here and are therefore not in the
        // pacing list.
        if (check.pacing)
            report.pacing.push_back(report.violations.back());
    }
    // SQLITE_DONE is the one normal end. Any other code, for instance from a locked or damaged
    // database, means that rows may be missing, so it is reported after the violations found up to
    // that point. The error text is fetched before finalizing, since it belongs to the latest call
    // on the connection.
    if (rc != SQLITE_DONE)
        report.add(std::string("check '") + check.what + "' failed: " + sqlite3_errmsg(db));
    // Needed on every path: sqlite3_close refuses to close a connection that still has an open
    // statement.
    sqlite3_finalize(stmt);
}

// Each stage row against the bounds it must keep on its own, the ones the editor holds typed values to.
void checkStageRows(sqlite3* db, CheckReport& report)
{
    sqlite3_stmt* stmt = nullptr;
    // The column order is a contract with the code below: label is 0, name is 1, and the twelve
    // numbers follow from 2 to 13. The pieces are joined by the compiler with nothing between
    // them, so the blank at the end of each piece is needed; without it the last column name would
    // run into FROM. A NULL name is read as an empty one, and sorting by no puts the report in
    // stage order.
    const char* sql = "SELECT label, coalesce(name, ''), stage_kind, stage_size, clear_method, block_kind, move_count, "
                      "time, bonus_point, min_score, middle_score, max_score, oldpig_count, oldpig_fall_limit "
                      "FROM st ORDER BY no";
    // Fails when the stage table is missing or lacks one of the columns named here. This is
    // reported like a failed table check, and checkWithSql still goes on to the queries.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        report.add(std::string("check 'stage rows' could not run: ") + sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Copies the column into a string of its own, because SQLite's pointer does not outlast
        // the row. A NULL becomes an empty string, since building a std::string from a null
        // pointer is not allowed.
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(stmt, column);
            return std::string(value ? reinterpret_cast<const char*>(value) : "");
        };
        // Made anew for each stage, so no value can carry over from the row before.
        StageRowValues row;
        row.name = text(1);
        // Same order as the numbers in the SELECT above: entry i is filled from column i + 2, so
        // entry 3, blockKind, comes from column 5 and entry 5, time, from column 7. All of them
        // are plain int, so two swapped entries would still compile and quietly check a value
        // against the bounds of another.
        int* const fields[] = {&row.stageKind,   &row.stageSize, &row.clearMethod, &row.blockKind,
                               &row.moveCount,   &row.time,      &row.bonusPoint,  &row.minScore,
                               &row.middleScore, &row.maxScore,  &row.oldpigCount, &row.oldpigFallLimit};
        // The 12 has to match both the array and the number columns of the SELECT; a new column
        // means changing all three. SQLite converts as it reads: a NULL or a text that does not
        // start with a number arrives as 0, so the bounds are applied to that 0.
        for (int i = 0; i < 12; i++)
            *fields[i] = sqlite3_column_int(stmt, i + 2);
        // One stage can break several bounds, and each problem gets its own line with the label in
        // front, in the form 'stage 3 (1-1-3): ' for stage 3 in world 1, area 1. Reading the label
        // again here works because the statement still stands on this row.
        for (const std::string& problem : stageRowProblems(row))
            report.add(text(0) + ": " + problem);
    }
    sqlite3_finalize(stmt);
}

} // namespace

// Sets up the shared views on the connection, then checks each stage row by itself, then runs the
// rules that compare rows and tables. Everything found goes into the report, and there is no
// return value, so the caller judges by the report. The connection stays open and remains the
// caller's. The views and the number table are TEMP: they live with this connection and are not
// written into the checked database. IF NOT EXISTS lets a second call on the same connection reuse
// them.
void checkWithSql(sqlite3* db, CheckReport& report)
{
    char* error = nullptr;
    // The queries depend on what is built here, so after an error there is one line instead of a
    // failure for every entry. The view st gives each stage its cell range: size 5 uses 1..5 and
    // any other size 0..6, so an obstacle at x = 0 is outside a 5x5 board but inside a 7x7 one.
    // The view area lists 9 areas for world 1 and 5 for world 2, which is why special items of
    // world 2 are numbered from 9 + area: area 3 has number 12.
    if (sqlite3_exec(db, kViews, nullptr, nullptr, &error) != SQLITE_OK) {
        report.add(std::string("tables missing, no check could run: ") + (error ? error : "?"));
        // sqlite3_exec allocates its message with SQLite's own allocator, so it must be released
        // this way and not with free or delete. The report line was put together before this
        // point.
        sqlite3_free(error);
        return;
    }
    // Comes after the views because it reads the label from st. Its lines therefore stand ahead of
    // those from the table of queries.
    checkStageRows(db, report);
    // Entries run in table order, and one that finds violations or fails does not stop the rest,
    // so a single run shows everything there is to correct.
    for (const SqlCheck& check : kChecks)
        runQuery(db, check, report);
}

// Reads the file at path into out and answers whether it could be opened. If not, out keeps what
// it held before, so the caller must look at the result before using it. An empty file counts as
// read: the answer is true and out becomes empty.
bool readWholeFile(const std::string& path, std::string& out)
{
    // Binary mode keeps the bytes exactly as stored; in text mode some platforms would change line
    // endings on the way in.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Replaces the former content and does not add to it, so the same string can be used for one
    // file after another.
    out = bytes.str();
    return true;
}
