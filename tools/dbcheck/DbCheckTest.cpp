// Each check must catch its fault: a copy of the real data.db is broken one way per case and checked.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/dbcheck/Checks.h"

namespace {

// Gives each test its own writable copy of the shipped data.db in a fresh temporary directory, so
// SQL that breaks the content touches neither the asset nor another test. Tests reach the copy in
// two ways: through the open handle db, which exec and most checks use, and through path, for
// checkThroughUtil, which takes a file name.
class DbCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/grumbo-dbcheck-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/data.db";
        // This overload throws when the copy fails. That matters because sqlite3_open would
        // otherwise create an empty database at path and still return SQLITE_OK.
        std::filesystem::copy_file(std::string(GRUMBO_ASSET_DIR) + "/data.db", path);
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    }
    // Runs even when an assertion stopped SetUp early; db is then still null, and sqlite3_close
    // accepts null as a no-op.
    void TearDown() override
    {
        sqlite3_close(db);
        std::filesystem::remove_all(dir);
    }
    // Takes several statements separated by semicolons; SQLite stops at the first that fails. A
    // failed ASSERT_EQ leaves only this helper, so the calling test is marked failed but carries
    // on. An UPDATE or DELETE that matches no row counts as success, so a fault aimed at a row
    // that has gone shows up later, as a missing violation.
    void exec(const std::string& sql)
    {
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // error stays null on success, and a std::string cannot be built from null. The text is
        // copied before it is freed because the assertion below still prints it.
        std::string message = error ? error : "";
        sqlite3_free(error);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
    }
    // Gathers in one report the checks that need nothing but the open database. Translations,
    // pictures, crawl texts and the Util reader take other inputs, so their tests call them
    // directly.
    CheckReport runAll()
    {
        CheckReport report;
        checkWithSql(db, report);
        checkBoards(db, report);
        checkStories(db, report);
        return report;
    }
    // Puts every violation into one text, so a single find searches them all and a failed test can
    // print the lot. The newline after each keeps an expected text from matching across two
    // violations. Notes are not included.
    static std::string joined(const CheckReport& report)
    {
        std::string all;
        for (const std::string& line : report.violations)
            all += line + "\n";
        return all;
    }

    std::string dir, path;
    sqlite3* db = nullptr;
};

// The baseline for the fault cases: finding an expected line after a break proves something only
// if the unbroken copy reports no violation at all.
TEST_F(DbCheck, ShippedContentPassesEveryCheck)
{
    CheckReport report = runAll();
    checkThroughUtil(path, report);
    EXPECT_TRUE(report.violations.empty()) << joined(report);
}

struct Fault {
    // In kFaults this must be unique, because it becomes part of the test's name.
    const char* id;
    const char* sql;      // breaks the copy
    const char* expected; // a violation line must contain this
};

const Fault kFaults[] = {
    {"1.1", "DELETE FROM stage WHERE no = 40", "stage 40: missing"},
    {"1.2", "UPDATE stage SET world_no = 2 WHERE no = 58", "stage 58 (2-9-6): world 2, expected 1"},
    {"1.3", "UPDATE stage SET stage_no = 4 WHERE no = 12", "stage 12 (1-2-4): stage_no should be 6"},
    {"1.4", "UPDATE stage SET stage_size = 6 WHERE no = 9", "stage 9 (1-2-3): board size 6"},
    {"1.5", "UPDATE stage SET block_kind = 7 WHERE no = 20", "stage 20 (1-4-1): 7 pig kinds"},
    {"1.6", "UPDATE stage SET middle_score = max_score WHERE no = 30", "stage 30 (1-5-4): scores"},
    {"1.7", "UPDATE stage SET time = 60, move_count = 0 WHERE no = 1", "stage 1 (1-1-1): the first stage must be"},
    {"1.8", "UPDATE stage SET block_kind = 4 WHERE no = 4", "stage 4 (1-1-4): tutorial stage"},
    {"1.9", "INSERT INTO unchi(world_no, area_no, stage_no, x, y) VALUES (1, 1, 3, 2, 2)",
     "stage 3: unchi rows would spoil"},
    {"1.10", "UPDATE stage SET time = 90 WHERE no = 91", "stage 91 (2-5-1): must be timed 120 s"},
    {"1.11", "UPDATE stage SET block_kind = 3 WHERE no = 35", "stage 35 (1-6-2): must be timed with at least 4 kinds"},
    {"1.12", "UPDATE stage SET stage_kind = 1 WHERE no = 5",
     "stage 5 (1-1-5): has a clear item but is not a pink node"},
    {"1.13", "UPDATE stage SET stage_kind = 2 WHERE no = 7", "stage 7 (1-2-1): pink node without a clear item"},
    {"1.14",
     "UPDATE stage SET pos_x = (SELECT pos_x FROM stage WHERE no = 2) + 30, pos_y = (SELECT pos_y FROM stage WHERE no "
     "= 2)"
     " WHERE no = 3",
     "stage 2 (1-1-2) and stage 3 (1-1-3): nodes"},
    {"1.15", "UPDATE stage SET pos_y = 2600 WHERE no = 70", "stage 70 (2-2-4): map position"},
    {"1.16", "UPDATE stage SET stage_no = stage_no + 1 WHERE world_no = 1 AND area_no = 2",
     "world 1 area 2: no stage 1"},
    {"1.17",
     "UPDATE stage SET unchi = 1 WHERE no = 8; INSERT INTO unchi(world_no, area_no, stage_no, x, y) VALUES (1, 2, 2, "
     "3, 3)",
     "stage 8: introduces both caged pigs and poop"},
    {"1.18",
     "UPDATE stage SET clear_method = 1 WHERE world_no = 2 AND clear_method = 3; DELETE FROM del_pig WHERE world_no = "
     "2",
     "world 2: never uses clear method 3"},
    // layouts
    {"2.1", "INSERT INTO ori(world_no, area_no, stage_no, x, y) VALUES (1, 2, 3, 0, 3)",
     "stage 9 (1-2-3) ori (0,3): outside the 5x5 board"},
    {"2.2", "INSERT INTO fence(world_no, area_no, stage_no, x, y) VALUES (1, 8, 2, 0, 6)",
     "stage 47 (1-8-2) fence (0,6): on a hole"},
    {"2.3", "INSERT INTO ori(world_no, area_no, stage_no, x, y) VALUES (1, 2, 2, 1, 0)",
     "stage 8 (1-2-2) ori (1,0): 2 rows for one cell"},
    {"2.4",
     "INSERT INTO unchi(world_no, area_no, stage_no, x, y) SELECT world_no, area_no, stage_no, x, y FROM ori"
     " WHERE world_no = 1 AND area_no = 2 AND stage_no = 2 LIMIT 1",
     "stage 8 (1-2-2) (1,0): both ori and unchi"},
    {"2.5", "UPDATE stage SET unchi = 1 WHERE no = 8",
     "stage 8 (1-2-2): flag unchi is 1 but the stage has 0 unchi rows"},
    {"2.6", "DELETE FROM fence WHERE world_no = 1 AND area_no = 6 AND stage_no = 3",
     "stage 36 (1-6-3): flag fence is 1"},
    {"2.7", "UPDATE stage SET clear_method = 2 WHERE no = 13", "stage 13 (1-3-1): frees cages but has none"},
    {"2.8", "UPDATE del_pig SET kind = 6 WHERE world_no = 1 AND area_no = 5 AND stage_no = 2 AND kind = 2",
     "stage 28 (1-5-2) del_pig kind 6: the stage does not deal this kind"},
    {"2.9", "UPDATE del_pig SET num = 200 WHERE world_no = 1 AND area_no = 5 AND stage_no = 2 AND kind = 1",
     "stage 28 (1-5-2) del_pig: 215 pigs to remove"},
    {"2.10", "INSERT INTO pigpos(world_no, area_no, stage_no, x, y, kind) VALUES (1, 1, 6, 3, 3, 5)",
     "stage 6 (1-1-6) pigpos (3,3): kind 5 is not dealt here"},
    {"2.11", "UPDATE stage SET oldpig_count = 0 WHERE no = 41", "stage 41 (1-7-2): countdown rows"},
    {"2.12",
     "INSERT INTO unchi(world_no, area_no, stage_no, x, y) VALUES (1,3,1,0,3),(1,3,1,1,3),(1,3,1,2,3),(1,3,1,3,3),"
     "(1,3,1,4,3),(1,3,1,5,3),(1,3,1,6,3); UPDATE stage SET unchi = 1 WHERE no = 13",
     "stage 13 (1-3-1) row y=3: every cell is poop"},
    {"2.13", "INSERT INTO ori(world_no, area_no, stage_no, x, y) VALUES (1,2,2,0,6),(1,2,2,1,6),(1,2,2,0,5)",
     "stage 8 (1-2-2) ori (0,6): no line of three can reach this cage"},
    {"2.14",
     "INSERT INTO unchi(world_no, area_no, stage_no, x, y) VALUES (1,2,2,0,6),(1,2,2,1,6),(1,2,2,0,5);"
     " UPDATE stage SET unchi = 1 WHERE no = 8",
     "stage 8 (1-2-2) unchi (0,6): walled in"},
    {"2.15",
     "INSERT INTO fence(world_no, area_no, stage_no, x, y) VALUES (1,8,2,1,6); INSERT INTO blankcell(world_no, area_no,"
     " stage_no, x, y) VALUES (1,8,2,2,6),(1,8,2,1,5)",
     "stage 47 (1-8-2) fence (1,6): no line of three"},
    // catalogues
    {"3.1", "DELETE FROM item WHERE no = 9", "item 9: missing"},
    {"3.2", "UPDATE item SET price = 0 WHERE no = 3", "item 3: needs a name"},
    {"3.3", "UPDATE clear_item SET stage_no = 10 WHERE no = 41", "clear_item 41: no such stage (2-5-10)"},
    {"3.4", "UPDATE clear_item SET detail = 'no break' WHERE no = 7", "clear_item 7: needs a name and a detail"},
    {"3.5", "UPDATE clear_item SET kind = 1", "both pictures families"},
    {"3.6", "DELETE FROM sp_item WHERE no = 12", "world 2 area 3: no special item"},
    {"3.7", "UPDATE clear_item SET world_no = 1, area_no = 1, stage_no = 5 WHERE no = 2",
     "clear_item (1-1-5): 2 items for one stage"},
    // stories
    {"5.1", "DELETE FROM story WHERE world_no = 2 AND area_no = 3 AND stage_no = 1 AND isStart = 1",
     "world 2 area 3: no story before stage 1"},
    {"5.2", "DELETE FROM story WHERE world_no = 1 AND area_no = 9 AND isStart = 0",
     "world 1 area 9: no story after its last stage 6"},
    {"5.3", "UPDATE story SET name = '小黑' WHERE tag = 5", "character 5 is called 黑豆, not 小黑"},
    {"5.4", "UPDATE story SET image_file = 'chara02_1.png' WHERE no = 2",
     "story 2: image_file chara02_1.png is not a picture of character 1"},
    {"5.5", "UPDATE story SET image_file = 'chara01_4.png' WHERE no = 2", "story 2: image_file chara01_4.png"},
    {"5.6",
     "UPDATE story SET message = 'fukidashi13.png' WHERE fukidashi = 1 AND no = (SELECT min(no) FROM story WHERE "
     "fukidashi = 1)",
     "bubble fukidashi13.png"},
    {"5.7", "UPDATE story SET message = '这一行故事文字写得实在是太长太长太长了啊' WHERE no = 2", "at most 18"},
    {"5.8", "UPDATE story SET message = '一/二/三/四' WHERE no = 2", "story 2: 4 lines"},
    {"5.9", "UPDATE story SET move_type = 3, message = '' WHERE no = 4", "story 9 (猪妈妈): speaks while off screen"},
    {"5.10",
     "UPDATE story SET move_type = 1 WHERE no = (SELECT max(no) FROM story WHERE tag = 11 AND world_no = 1 AND area_no "
     "= 1)",
     "(乌鸦): enters while already on screen"},
    {"5.11", "UPDATE story SET margin_x = 0 WHERE tag = 4", "(小白): stands on top of 噗噗"},
    {"5.12", "UPDATE story SET tag = 25 WHERE no = 2", "story 2: tag must be a character"},
    {"5.13", "UPDATE story SET next_together = 0", "the scripts must use next_together lines"},
};

// Every case is a test of its own with its own SetUp, so the faults never add up.
class DbCheckFault : public DbCheck, public ::testing::WithParamInterface<Fault> { };

TEST_P(DbCheckFault, IsReported)
{
    const Fault& fault = GetParam();
    exec(fault.sql);
    CheckReport report = runAll();
    // Looks for a part of a line and allows others beside it, since one break can violate several
    // rules: 1.18 also deletes all of world 2's del_pig rows.
    EXPECT_NE(joined(report).find(fault.expected), std::string::npos)
        << "case " << fault.id << ": expected a line with \"" << fault.expected << "\", got:\n"
        << joined(report);
}

// The last argument builds the test name that is shown and can be filtered on.
INSTANTIATE_TEST_SUITE_P(Cases, DbCheckFault, ::testing::ValuesIn(kFaults), [](const auto& info) {
    std::string name = std::string("case_") + info.param.id;
    // GoogleTest does not accept dots in test names, so 1.10 becomes case_1_10.
    for (char& c : name)
        if (c == '.')
            c = '_';
    return name;
});

// The values stay where they are and only the names change places, so the reader, going by
// position, gets from the old min_score place what the table now calls middle_score. The detour
// through tmp_score is needed because a table cannot have two columns of one name, even between
// statements.
TEST_F(DbCheck, UtilReaderSeesAReorderedColumn)
{
    // Swapping two columns keeps every SQL check happy but moves what the game reads by position.
    exec("ALTER TABLE stage RENAME COLUMN min_score TO tmp_score;"
         "ALTER TABLE stage RENAME COLUMN middle_score TO min_score;"
         "ALTER TABLE stage RENAME COLUMN tmp_score TO middle_score;");
    CheckReport report;
    checkThroughUtil(path, report);
    EXPECT_NE(joined(report).find("stage 1 through Util: reads min_score as"), std::string::npos) << joined(report);
}

// Builds a complete gallery out of the database's own rows, which must pass without violations or
// notes, then takes one frame away at a time. No generated sheets are needed for this.
TEST_F(DbCheck, PicturesMustBeInTheGallery)
{
    Gallery gallery;
    std::set<std::string>& frames = gallery["charas.plist"];
    // Adds the first column of each result row to frames. The text is copied into the set at once,
    // because SQLite's pointer is good only until the next step or finalize.
    auto add = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            frames.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    };
    // For a picture bubble (fukidashi = 1) the message column holds a picture name instead of
    // words, so it belongs in the gallery too.
    add("SELECT image_file FROM story UNION SELECT message FROM story WHERE fukidashi = 1");
    // Clear items of kind 1 have one picture; the others have two, so item 41 needs
    // clearitem_pig41_1.png and clearitem_pig41_2.png. These numbers are not padded, while the
    // sp_item names below use two digits.
    add("SELECT printf('clearitem_%d.png', no) FROM clear_item WHERE kind = 1");
    add("SELECT printf('clearitem_pig%d_%d.png', no, n) FROM clear_item, (SELECT 1 AS n UNION SELECT 2) WHERE kind != "
        "1");
    add("SELECT printf('lmt_pig%02d_%d.png', no, n) FROM sp_item, (SELECT 1 AS n UNION SELECT 2)");
    // Indexing alone creates an empty entry, which makes the sheet count as listed. Without these
    // two entries a lost item picture would only be noted, not reported.
    gallery["clear_items.plist"];
    gallery["sp_items.plist"];
    CheckReport complete;
    checkPictures(db, gallery, complete);
    EXPECT_TRUE(complete.violations.empty()) << joined(complete);
    EXPECT_TRUE(complete.notes.empty());

    // One example from each family of names: character, bubble, both forms of clear item, and
    // special item.
    const std::pair<const char*, const char*> missing[] = {
        {"chara17_1.png", "picture chara17_1.png is not in the generated sheets"},
        {"fukidashi11.png", "picture fukidashi11.png is not"},
        {"clearitem_1.png", "clear_item 1: picture clearitem_1.png"},
        {"clearitem_pig41_2.png", "clear_item 41: picture clearitem_pig41_2.png"},
        {"lmt_pig14_1.png", "sp_item 14: picture lmt_pig14_1.png"},
    };
    for (auto [frame, expected] : missing) {
        // A fresh copy each round, so exactly one frame is missing. The sheet itself stays listed,
        // which keeps the loss a violation.
        Gallery without = gallery;
        without["charas.plist"].erase(frame);
        CheckReport report;
        checkPictures(db, without, report);
        EXPECT_NE(joined(report).find(expected), std::string::npos) << frame << ":\n" << joined(report);
    }
}

TEST(DbCheckGallery, ReadsSheetAndFrameColumns)
{
    // Mixes a CRLF line end, a tab between the words, an empty line and a line of one word. The
    // carriage return must not end up in the frame name, and the lone word is filed under the
    // empty sheet name.
    Gallery gallery =
        parseGallery("charas.plist chara01_1.png\r\ncharas.plist\tfukidashi01.png\n\nfile bg1_1.png\nlone.png\n");
    EXPECT_EQ(gallery["charas.plist"], (std::set<std::string>{"chara01_1.png", "fukidashi01.png"}));
    EXPECT_EQ(gallery["file"], (std::set<std::string>{"bg1_1.png"}));
    EXPECT_EQ(gallery[""], (std::set<std::string>{"lone.png"}));
}

// Lists only a sheet that holds none of the wanted pictures. The counts follow the content: 28 is
// two pictures for each of 14 sp_item rows, so adding an item means changing the number here.
TEST_F(DbCheck, SheetsNotGeneratedYetAreNotedNotReported)
{
    Gallery gallery = parseGallery("parts.plist pig1.png\n");
    CheckReport report;
    checkPictures(db, gallery, report);
    EXPECT_TRUE(report.violations.empty()) << joined(report);
    std::string notes;
    for (const std::string& note : report.notes)
        notes += note + "\n";
    EXPECT_NE(notes.find("clear_items.plist is not generated yet: 57 picture names"), std::string::npos) << notes;
    EXPECT_NE(notes.find("sp_items.plist is not generated yet: 28 picture names"), std::string::npos) << notes;
}

// Carries whole crawl texts where Fault carries SQL, because checkMovies takes no database.
struct MovieFault {
    const char* id;
    MovieTexts movies;
    const char* expected;
};

// Makes the plainest texts that satisfy checkMovies: each movie has the right number of lines,
// blanks in the right places, and one short sentence everywhere else.
MovieTexts goodMovies()
{
    MovieTexts movies;
    // Line count, then the blank lines counted from 0, for movies 1 to 3 in order. Movie 1 thus
    // has 23 lines, of which 5 are blank. These must change together with the shapes checkMovies
    // expects.
    const std::pair<int, std::vector<size_t>> shapes[] = {
        {23, {8, 14, 16, 18, 20}}, {25, {2, 10, 17, 18, 19, 22}}, {26, {3, 10, 16, 19, 20, 24, 25}}};
    int movie = 1;
    for (const auto& [count, blanks] : shapes) {
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
            movies[movie].push_back(std::find(blanks.begin(), blanks.end(), i) != blanks.end() ? "" : "小猪出发了");
        ++movie;
    }
    return movies;
}

TEST(DbCheckMovies, CountsBlanksAndLengths)
{
    CheckReport clean;
    checkMovies(goodMovies(), clean);
    EXPECT_TRUE(clean.violations.empty());

    MovieTexts shortOpening = goodMovies();
    // The last line, index 22, is not a blank, so this spoils the count and moves no spacer.
    shortOpening[1].pop_back();
    MovieTexts movedBlank = goodMovies();
    movedBlank[2][2] = "一行字";
    MovieTexts longLine = goodMovies();
    // Has 19 characters but 57 bytes in UTF-8, so the expected message also shows that length is
    // counted in characters.
    longLine[3][0] = "这一行字真的真的真的太长了超过十六个字";
    const MovieFault faults[] = {
        {"4.1", shortOpening, "movie 1: 22 lines, expected 23"},
        {"4.2", movedBlank, "movie 2 line 2: must be a blank spacer"},
        {"4.3", longLine, "movie 3 line 0: 19 characters"},
    };
    for (const MovieFault& fault : faults) {
        CheckReport report;
        checkMovies(fault.movies, report);
        std::string all;
        for (const std::string& line : report.violations)
            all += line + "\n";
        EXPECT_NE(all.find(fault.expected), std::string::npos) << "case " << fault.id << ":\n" << all;
    }
}

// The shipped crawl texts, as the build wrote them beside data.db.
MovieTexts shippedMovies()
{
    std::ifstream in(std::string(GRUMBO_ASSET_DIR) + "/movies.txt");
    std::ostringstream text;
    text << in.rdbuf();
    MovieTexts movies;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(parseMovieTexts(text.str(), movies));
    return movies;
}

// Passes the crawl texts along because the check looks for left-over translations only when it has
// them.
TEST_F(DbCheck, ShippedTranslationsCoverEveryTextAndNoMore)
{
    CheckReport report;
    MovieTexts movies = shippedMovies();
    checkTranslations(db, &movies, report);
    EXPECT_TRUE(report.violations.empty()) << joined(report);
}

TEST_F(DbCheck, TranslationFaultsAreReported)
{
    // Cases 5.3 and 5.4 share their SQL: renaming a content text leaves the new name without a
    // translation and the old translation without a text, and both must be reported. An empty
    // translation counts as none (5.2), and a single Chinese part makes a text still Chinese
    // (5.6).
    const Fault faults[] = {
        {"5.1", "DELETE FROM translation WHERE zh = '札幌雪祭'", "translation en: stage 1 name '札幌雪祭' has none"},
        {"5.2", "UPDATE translation SET text = '' WHERE zh = '野猪哨子'",
         "translation en: item 6 name '野猪哨子' has none"},
        {"5.3", "UPDATE clear_item SET name = '新的名字' WHERE no = 2", "clear item 2 name '新的名字' has none"},
        {"5.4", "UPDATE clear_item SET name = '新的名字' WHERE no = 2", "'滑雪小猪' translates no text of the content"},
        {"5.5", "DELETE FROM translation WHERE zh = '急件！急件！/南方冲绳的金猪爷爷/寄来了一封信！'",
         "story 1-1-1 line '急件！急件！"},
        {"5.6", "UPDATE translation SET text = 'Pupu 噗噗' WHERE zh = '噗噗'", "'噗噗' is still Chinese: 'Pupu 噗噗'"},
        {"5.7", "DELETE FROM translation WHERE zh = '噗噗的眼睛亮了起来。'",
         "movie 1 line 14 '噗噗的眼睛亮了起来。' has none"},
        {"5.8", "INSERT INTO translation VALUES('fr', '噗噗', 'Poupou')",
         "translation fr: not a language the game shows"},
        {"5.9", "DROP TABLE translation", "data.db has no translation table"},
    };
    MovieTexts movies = shippedMovies();
    for (const Fault& fault : faults) {
        // All cases run inside one test, so the last fault has to be undone by hand, a dropped
        // table included. The handle is closed first because SQLite must not have the file open
        // while it is overwritten.
        sqlite3_close(db);
        // SetUp already put a file at path, and copy_file refuses an existing target without this
        // option.
        std::filesystem::copy_file(std::string(GRUMBO_ASSET_DIR) + "/data.db", path,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        exec(fault.sql);
        CheckReport report;
        checkTranslations(db, &movies, report);
        EXPECT_NE(joined(report).find(fault.expected), std::string::npos) << fault.id << ": " << fault.sql << "\n"
                                                                          << joined(report);
    }
}

TEST_F(DbCheck, BubblePicturesNeedNoTranslation)
{
    // A picture bubble's message column names its picture: translating it would be a left-over, missing it is fine.
    CheckReport report;
    MovieTexts movies = shippedMovies();
    exec("DELETE FROM translation WHERE zh LIKE 'fukidashi%'");
    checkTranslations(db, &movies, report);
    EXPECT_TRUE(report.violations.empty()) << joined(report);
    // Goes on with the same report, which was expected to be empty until now, so the line looked
    // for below comes from this row.
    exec("INSERT INTO translation VALUES('en', 'fukidashi01.png', 'bubble.png')");
    checkTranslations(db, &movies, report);
    EXPECT_NE(joined(report).find("'fukidashi01.png' translates no text"), std::string::npos) << joined(report);
}

// The shipped translations include those of crawl lines, which would all look left over here. One
// note must stand for the skipped check, with no violation.
TEST_F(DbCheck, WithoutCrawlTextsLeftOversAreOnlyNoted)
{
    CheckReport report;
    checkTranslations(db, nullptr, report);
    EXPECT_TRUE(report.violations.empty()) << joined(report);
    // ASSERT, because the next line reads notes[0].
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("left-over translations not checked"), std::string::npos);
}

} // namespace
