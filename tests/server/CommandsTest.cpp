// The operator commands, run as the real binary on the database of a running server.
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "server/Store.h"

// Each Commands test works on one database from two sides: the fixture's server, asked over HTTP,
// and a separate run of the server binary for each command, given the same database through --db.
// What a command changed is then looked for in the server's replies, with postUntil taking the
// reply to wait for. Exit code 0 is success, 1 a request or start that failed, 2 a command line
// that was not understood. The StartUp tests do without the fixture, because there the server has
// to refuse to start.
class Commands : public ServerFixture {
protected:
    // The single quotes keep the database URI one word when the command line is split, whatever ?
    // or & it contains.
    Outcome run(const std::string& arguments) { return runServerCommand("--db '" + dbUri_ + "' " + arguments); }
};

TEST_F(Commands, TakeEffectOnTheRunningServer)
{
    // The requests below say uno=1 literally, so alice has to be the first player registered.
    int alice = registerPlayer("da", "alice");
    Outcome added =
        run("gift add --to " + std::to_string(alice) + " --title 'Sorry' --message '补偿 for the outage' --points 300");
    ASSERT_EQ(added.code, 0) << added.output;
    // The text must come back byte for byte, Chinese characters included, and the points as a JSON
    // string rather than a number.
    EXPECT_NE(post("/api/getowabi.php", "uno=1").body.find("\"message\":\"补偿 for the outage\",\"addpoint\":\"300\""),
              std::string::npos);
    ASSERT_EQ(run("gift add --to all --title T --message M --points 1").code, 0);
    EXPECT_NE(post("/api/get_all_owabi.php", "uno=1").body.find("\"title\":\"T\""), std::string::npos);

    ASSERT_EQ(run("maintenance on").code, 0);
    // The switch is set by another process, so the test waits for the server to answer -999
    // instead of expecting it on the next request.
    EXPECT_EQ(postUntil("/api/getowabi.php", "uno=1", "-999").body, "-999");
    ASSERT_EQ(run("maintenance off").code, 0);
    std::string gifts =
        "[{\"owabi_no\":\"1\",\"title\":\"Sorry\",\"message\":\"补偿 for the outage\",\"addpoint\":\"300\"}]";
    // The whole body is compared: the gift is still there after maintenance, and the gift to all
    // is not mixed into this list.
    EXPECT_EQ(postUntil("/api/getowabi.php", "uno=1", gifts).body, gifts);

    Outcome stats = run("stats");
    EXPECT_EQ(stats.code, 0);
    // The two gifts are the one to alice and the one to all. Fetching the lists above acknowledged
    // neither of them.
    EXPECT_EQ(stats.output, "players 1\nscores 0\ngifts 2\nacknowledged 0\nmaintenance off\n");
}

TEST_F(Commands, BadUsageChangesNothing)
{
    registerPlayer("da", "alice");
    // Code 1 is for a well-formed command naming a player who does not exist. The rows with 2 fail
    // on the command line itself: a negative, missing, repeated or empty value, an unknown word or
    // one word too many.
    struct Case {
        const char* arguments;
        int code;
    } cases[] = {
        {"gift add --to 99 --title T --message M --points 1", 1},
        {"gift add --to all --title T --message M --points -1", 2},
        {"gift add --to all --title T --message M", 2},
        {"gift add --to x --title T --message M --points 1", 2},
        {"gift add --to all --title '' --message M --points 1", 2},
        {"gift add --to all --title T --message M --points 1 --points 2", 2},
        {"maintenance maybe", 2},
        {"launch", 2},
        {"stats now", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.arguments).code, c.code) << c.arguments;
    // No gift was left behind, not even by the row for player 99, whose arguments were valid.
    // Maintenance is still off as well.
    EXPECT_EQ(run("stats").output, "players 1\nscores 0\ngifts 0\nacknowledged 0\nmaintenance off\n");
    // Port 99999 is above 65535, the highest there is, and counts as bad usage (2), not as a
    // failed start (1).
    EXPECT_EQ(runServerCommand("--listen 127.0.0.1:99999 --db x").code, 2);
}

TEST_F(Commands, PlayerScoresAreListedRemovedAndBansHold)
{
    int alice = registerPlayer("da", "alice");
    int bob = registerPlayer("db", "bob");
    // Alice leads 1-2-3 with 500 to 400, so her ban must move bob up to first. Her second stage
    // makes the count of removed scores 2.
    ASSERT_EQ(upload(alice, 1, 2, 3, 500).body, "1");
    ASSERT_EQ(upload(alice, 2, 1, 1, 70).body, "1");
    ASSERT_EQ(upload(bob, 1, 2, 3, 400).body, "1");
    std::string a = std::to_string(alice);
    // Offset 0 is the opening bracket of the array, so a match at 1 means that alice is the first
    // entry.
    ASSERT_EQ(post("/api/get_ranking.php", "world=1&area=2&stage=3&from=0")
                  .body.find("{\"rank\":\"1\",\"uno\":\"" + a + "\""),
              1u);

    Outcome listed = run("player scores " + a);
    ASSERT_EQ(listed.code, 0) << listed.output;
    // Nine characters are "player " (7), one digit and the line break, which holds while alice's
    // number has a single digit.
    EXPECT_EQ(listed.output.substr(0, 9), "player " + a + "\n");
    // The line break in front ties the match to the start of a line. World, area and stage come
    // first, then the score.
    EXPECT_NE(listed.output.find("\n1-2-3 500 20"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("\n2-1-1 70 20"), std::string::npos) << listed.output;

    Outcome banned = run("player ban " + a);
    ASSERT_EQ(banned.code, 0) << banned.output;
    EXPECT_EQ(banned.output, "player " + a + " banned, 2 scores removed\n");
    std::string bobOnly = "[{\"rank\":\"1\",\"uno\":\"2\",\"name\":\"bob\",\"score\":\"400\"}]";
    EXPECT_EQ(postUntil("/api/get_ranking.php", "world=1&area=2&stage=3&from=0", bobOnly).body, bobOnly);
    // 900 would beat every score on the stage, so accepting it would show. The empty list below
    // confirms that nothing was stored.
    Reply refused = upload(alice, 1, 2, 3, 900);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.body, "error: banned");
    EXPECT_EQ(post("/api/change_user.php", "name=x&uid=" + a).status, 403);
    EXPECT_EQ(run("player scores " + a).output, "player " + a + " (banned)\n");

    ASSERT_EQ(run("player unban " + a).code, 0);
    EXPECT_EQ(upload(alice, 1, 2, 3, 900).body, "1");
    // This removes scores without a ban. Bob had one score, and the ranking is then left to alice.
    Outcome removed = run("player remove-scores " + std::to_string(bob));
    EXPECT_EQ(removed.output, "player " + std::to_string(bob) + ": 1 scores removed\n");
    std::string aliceOnly = "[{\"rank\":\"1\",\"uno\":\"1\",\"name\":\"alice\",\"score\":\"900\"}]";
    EXPECT_EQ(postUntil("/api/get_ranking.php", "world=1&area=2&stage=3&from=0", aliceOnly).body, aliceOnly);

    struct Case {
        const char* arguments;
        int code;
    } cases[] = {{"player scores 99", 1}, {"player ban", 2}, {"player ban x", 2}, {"player kick 1", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(run(c.arguments).code, c.code) << c.arguments;
}

// A database file the server may not write is refused at start, before anything listens. Root writes any file,
// so as root the server runs as nobody.
TEST(StartUp, UnwritableDatabaseFileIsRefused)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-readonly-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The directory stays open to all users, so that nobody can reach the file and its own mode is
    // what decides.
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    std::string path = (dir / "server.db").string();
    // The file has to be created while it can still be written; the mode is taken away afterwards.
    server::openStore(path);
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    std::string asUser = geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    // Port 0 lets the system choose a free port, so a busy one can't be the cause of failure.
    // popen reads standard output alone, hence 2>&1 for the error message.
    std::string command = asUser + "'" + GRUMBO_SERVER_BIN + "' --listen 127.0.0.1:0 --db '" + path + "' 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        outcome.output += buffer;
    // pclose returns a wait status, not an exit code. WIFEXITED comes first so that death by a
    // signal doesn't pass for code 1.
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << outcome.output;
    EXPECT_EQ(outcome.output, "grumbo-server: cannot open " + path + ": the file is not writable\n");
    std::filesystem::remove_all(dir);
}

// A database that cannot be reached is refused at start too, and the message keeps a password in the URI to itself.
TEST(StartUp, UnreachablePostgresIsRefused)
{
    // A host beginning with a slash is a directory for a Unix socket. This one does not exist, so
    // connecting fails without any network.
    std::string uri = "postgresql://grumbo:secret-word@/grumbo?host=/nonexistent-grumbo-socket";
    Outcome outcome = runServerCommand("--listen 127.0.0.1:0 --db '" + uri + "'");
    EXPECT_EQ(outcome.code, 1) << outcome.output;
    // rfind with position 0 matches at the very start or not at all. The rest of the message is
    // left open.
    EXPECT_EQ(outcome.output.rfind("grumbo-server: cannot connect to PostgreSQL: ", 0), 0u) << outcome.output;
    EXPECT_EQ(outcome.output.find("secret-word"), std::string::npos) << outcome.output;
    Outcome command = runServerCommand("--db '" + uri + "' stats");
    EXPECT_EQ(command.code, 1) << command.output;
    EXPECT_EQ(command.output.rfind("cannot connect to PostgreSQL: ", 0), 0u) << command.output;
}
