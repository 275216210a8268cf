// The story scripts: the lines told before or after a stage, read from the game database.
#include <string>

#include "Classes/SqlDatabase.h"
#include "Classes/SqlStatement.h"
#include "Classes/StoryInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/Log.h"

namespace {

// A stored line break is dropped, "/" marks where the line breaks, and quotes never show.
std::string cleanMessage(std::string text)
{
    // The stored breaks must go before "/" is turned into one, or the new breaks would be dropped
    // as well. A stored "ab/cd" ends as two lines.
    Util::strReplace(text, "\n", "");
    Util::strReplace(text, "/", "\n");
    Util::strReplace(text, "\"", "");
    return text;
}

// Reads the story table by column position, so its column order must match these numbers. Start is
// set by any value but 0, while the other two flags are set only by 1.
engine::RefPtr<StoryInfo> readLine(const SqlStatement& row)
{
    engine::RefPtr<StoryInfo> line = StoryInfo::create();
    line->setNo(row.columnInt(0));
    line->setWorldNo(row.columnInt(1));
    line->setAreaNo(row.columnInt(2));
    line->setStageNo(row.columnInt(3));
    line->setStart(row.columnInt(4) != 0);
    line->setPos(row.columnInt(5));
    line->setMarginX(row.columnInt(6));
    line->setMarginY(row.columnInt(7));
    line->setMoveType(row.columnInt(8));
    line->setNextTogether(row.columnInt(9) == 1);
    line->setImageFile(row.columnText(10));
    line->setTag(row.columnInt(11));
    line->setName(Translation::content(row.columnText(12)));
    line->setFukidashi(row.columnInt(13) == 1);
    // The text is translated first and cleaned afterwards, so the lookup sees it exactly as
    // stored, and "/" and quotes in a translation are handled like those in the original.
    line->setMessage(cleanMessage(Translation::content(row.columnText(14))));
    return line;
}

} // namespace

// The lines come in the order in which the query returns its rows. The result is empty both when
// the stage has no story at this point and when the database does not open; only the log tells the
// two apart.
std::vector<engine::RefPtr<StoryInfo>> Util::getStoryInfo(int world, int area, int stage, bool isStart)
{
    std::vector<engine::RefPtr<StoryInfo>> lines;
    engine::log("check story isStart=>%d : world=>%d,area=>%d,stage=>%d", isStart ? 1 : 0, world, area, stage);
    SqlDatabase db(open_data_db);
    if (!db.isOpen()) {
        engine::log("db_open_failed");
        return lines;
    }
    // Both texts take the same three numbers in the same order, so the binding below serves either
    // one.
    SqlStatement rows(db,
                      isStart ? "SELECT * FROM story WHERE world_no=? AND area_no=? AND stage_no=? AND isStart=1"
                              : "SELECT * FROM story WHERE world_no=? AND area_no=? AND stage_no=? AND isStart=0");
    rows.bind(1, world).bind(2, area).bind(3, stage);
    rows.forEachRow([&](const SqlStatement& row) {
        engine::RefPtr<StoryInfo> line = readLine(row);
        engine::log("area=>%d stage=>%d isStart=>%d file=>%s, tag=>%d, %s[%s]", line->getAreaNo(), line->getStageNo(),
                    line->getStart() ? 1 : 0, line->getImageFile().c_str(), line->getTag(), line->getName().c_str(),
                    line->getMessage().c_str());
        lines.push_back(line);
    });
    return lines;
}
