// The operator commands, run as the real binary on the database of a running server.
#include <cstdio>
#include <sys/wait.h>

#include "ServerFixture.h"

namespace {

struct Outcome {
    int code = -1;
    std::string output;
};

// Runs grumbo-server with the arguments (each already shell-quoted) and collects stdout and stderr.
Outcome runServerCommand(const std::string& arguments) {
    std::string command = std::string("'") + GRUMBO_SERVER_BIN + "' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) outcome.output += buffer;
    int status = pclose(pipe);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace

class Commands : public ServerFixture {
protected:
    Outcome run(const std::string& arguments) { return runServerCommand("--db '" + dbPath_ + "' " + arguments); }
};

TEST_F(Commands, TakeEffectOnTheRunningServer) {
    int alice = registerPlayer("da", "alice");
    Outcome added = run("gift add --to " + std::to_string(alice) + " --title 'Sorry' --message '补偿 for the outage' --points 300");
    ASSERT_EQ(added.code, 0) << added.output;
    EXPECT_NE(post("/api/getowabi.php", "uno=1").body.find("\"message\":\"补偿 for the outage\",\"addpoint\":\"300\""),
              std::string::npos);
    ASSERT_EQ(run("gift add --to all --title T --message M --points 1").code, 0);
    EXPECT_NE(post("/api/get_all_owabi.php", "uno=1").body.find("\"title\":\"T\""), std::string::npos);

    ASSERT_EQ(run("maintenance on").code, 0);
    EXPECT_EQ(postUntil("/api/getowabi.php", "uno=1", "-999").body, "-999");
    ASSERT_EQ(run("maintenance off").code, 0);
    std::string gifts = "[{\"owabi_no\":\"1\",\"title\":\"Sorry\",\"message\":\"补偿 for the outage\",\"addpoint\":\"300\"}]";
    EXPECT_EQ(postUntil("/api/getowabi.php", "uno=1", gifts).body, gifts);

    Outcome stats = run("stats");
    EXPECT_EQ(stats.code, 0);
    EXPECT_EQ(stats.output, "players 1\nscores 0\ngifts 2\nacknowledged 0\nmaintenance off\n");
}

TEST_F(Commands, BadUsageChangesNothing) {
    registerPlayer("da", "alice");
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
    for (const Case& c : cases) EXPECT_EQ(run(c.arguments).code, c.code) << c.arguments;
    EXPECT_EQ(run("stats").output, "players 1\nscores 0\ngifts 0\nacknowledged 0\nmaintenance off\n");
    EXPECT_EQ(runServerCommand("--listen 127.0.0.1:99999 --db x").code, 2);
}
