// Operator commands: gifts, the maintenance switch and counts, each a short transaction on the shared database.
#include "server/Commands.h"

#include <charconv>
#include <ctime>
#include <exception>
#include <map>
#include <optional>

#include "server/Rules.h"
#include "server/Store.h"

namespace server {

namespace {

// Turns the words of an operator's command line into one action on the store and an exit code.
// runCommand picks the command, opens the store and passes it to addGift, switchMaintenance,
// printStats or playerCommand, which check their own arguments before they read or change
// anything. Wrong usage ends with 2, a player who does not exist with 1, and exceptions from the
// store are caught in runCommand and become 1 as well.
constexpr int64_t kMaxGiftPoints = 1'000'000;
constexpr size_t kMaxGiftText = 1000;

// The whole text has to be the number: from_chars skips no blanks and takes no plus sign, "12x"
// leaves ptr short of the end, and a value too large for int64_t sets ec.
std::optional<int64_t> number(const std::string& text, int64_t lo, int64_t hi)
{
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

// Reads "--key value" pairs; nullopt on an unknown key, a repeated key or a key without a value.
std::optional<std::map<std::string, std::string>> options(const std::vector<std::string>& words, size_t from,
                                                          std::initializer_list<const char*> known)
{
    std::map<std::string, std::string> found;
    // Steps by two, key then value, so a value may itself begin with "--" without being taken for
    // a key.
    for (size_t i = from; i < words.size(); i += 2) {
        bool isKnown = false;
        for (const char* key : known)
            isKnown = isKnown || words[i] == key;
        if (!isKnown || i + 1 >= words.size() || found.count(words[i]))
            return std::nullopt;
        found[words[i]] = words[i + 1];
    }
    // Unknown and repeated keys are already refused, so equal counts mean that every known key is
    // present. With four known keys, three pairs give 3 against 4 and nullopt.
    if (found.size() != known.size())
        return std::nullopt;
    return found;
}

bool isGiftText(const std::string& text)
{
    // The limit counts bytes, not characters: 600 letters of two bytes each make 1200 and are
    // refused.
    return !text.empty() && text.size() <= kMaxGiftText && utf8Length(text) > 0;
}

int addGift(const std::vector<std::string>& words, Store& store, std::ostream& out, std::ostream& err)
{
    auto found = options(words, 2, {"--to", "--title", "--message", "--points"});
    if (!found) {
        err << "usage: grumbo-server gift add --to UNO|all --title T --message M --points N\n";
        return 2;
    }
    // options() answers only when all four keys are there, so these lookups find existing entries
    // and insert no empty ones.
    auto& o = *found;
    // Receiver 0 stands for all players. The range for a typed number starts at 1, so "--to 0" is
    // refused instead of reaching everyone.
    std::optional<int64_t> to = o["--to"] == "all" ? std::optional<int64_t>(0) : number(o["--to"], 1, kMaxId);
    auto points = number(o["--points"], 0, kMaxGiftPoints);
    if (!to || !points || !isGiftText(o["--title"]) || !isGiftText(o["--message"])) {
        err << "gift add: --to takes a user number or all, --points 0 to " << kMaxGiftPoints
            << ", title and message 1 to " << kMaxGiftText << " bytes of UTF-8\n";
        return 2;
    }
    // A gift to all has no single player to look up, so the check is skipped for 0.
    if (*to > 0 && !store.playerExists(*to)) {
        err << "gift add: no player " << *to << "\n";
        return 1;
    }
    int64_t ono = store.addGift(*to, o["--title"], o["--message"], *points);
    out << "gift " << ono << " added for " << (*to == 0 ? std::string("all players") : "player " + o["--to"]) << "\n";
    return 0;
}

int switchMaintenance(const std::vector<std::string>& words, Store& store, std::ostream& out, std::ostream& err)
{
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
        err << "usage: grumbo-server maintenance on|off\n";
        return 2;
    }
    store.setMaintenance(words[1] == "on");
    out << "maintenance " << words[1] << "\n";
    return 0;
}

int printStats(const std::vector<std::string>& words, Store& store, std::ostream& out, std::ostream& err)
{
    if (words.size() != 1) {
        err << "usage: grumbo-server stats\n";
        return 2;
    }
    Stats stats = store.stats();
    out << "players " << stats.players << "\n"
        << "scores " << stats.scores << "\n"
        << "gifts " << stats.gifts << "\n"
        << "acknowledged " << stats.acknowledgements << "\n"
        << "maintenance " << (stats.maintenance ? "on" : "off") << "\n";
    return 0;
}

std::string utcTime(int64_t micros)
{
    // Whole division drops the fraction: 1'500'000 microseconds become second 1, printed as
    // 1970-01-01T00:00:01Z.
    std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// What an operator does about one player: look at the scores, remove them, ban (which removes them too), unban.
int playerCommand(const std::vector<std::string>& words, Store& store, std::ostream& out, std::ostream& err)
{
    // 0 marks a missing or bad number. The accepted range starts at 1, so it cannot be mistaken
    // for a typed one.
    int64_t uno = 0;
    if (words.size() == 3)
        uno = number(words[2], 1, kMaxId).value_or(0);
    const std::string action = words.size() >= 2 ? words[1] : "";
    bool known = action == "scores" || action == "remove-scores" || action == "ban" || action == "unban";
    if (uno == 0 || !known) {
        err << "usage: grumbo-server player scores|remove-scores|ban|unban UNO\n";
        return 2;
    }
    // The name itself is not printed; the lookup tells whether the player exists before anything
    // is changed.
    auto name = store.nameOf(uno);
    if (!name) {
        err << "player: no player " << uno << "\n";
        return 1;
    }
    if (action == "scores") {
        out << "player " << uno << (store.isBanned(uno) ? " (banned)" : "") << "\n";
        for (const PlayerScore& s : store.playerScores(uno)) {
            out << s.stage.world << "-" << s.stage.area << "-" << s.stage.stage << " " << s.score << " "
                << utcTime(s.reached) << "\n";
        }
        return 0;
    }
    // Lifts the ban and returns before the removal below; scores taken away by an earlier ban are
    // not put back.
    if (action == "unban") {
        store.setBanned(uno, false);
        out << "player " << uno << " unbanned\n";
        return 0;
    }
    // The ban comes first. If the scores were removed first, an upload arriving between the two
    // calls could leave a new score behind.
    if (action == "ban")
        store.setBanned(uno, true);
    int64_t removed = store.removeScores(uno);
    out << "player " << uno << (action == "ban" ? " banned, " : ": ") << removed << " scores removed\n";
    return 0;
}

} // namespace

int runCommand(const std::vector<std::string>& words, const std::string& dbPath, std::ostream& out, std::ostream& err)
{
    if (words.empty()) {
        err << "no command given\n";
        return 2;
    }
    bool isGift = words[0] == "gift" && words.size() >= 2 && words[1] == "add";
    // Unknown commands are turned away before the database is opened. "gift" without "add" counts
    // as unknown too.
    if (!isGift && words[0] != "maintenance" && words[0] != "stats" && words[0] != "player") {
        err << "unknown command: " << words[0] << "\n";
        return 2;
    }
    try {
        // The store belongs to this call and closes on return; the commands borrow it by
        // reference.
        std::unique_ptr<Store> store = openStore(dbPath);
        if (isGift)
            return addGift(words, *store, out, err);
        if (words[0] == "maintenance")
            return switchMaintenance(words, *store, out, err);
        if (words[0] == "player")
            return playerCommand(words, *store, out, err);
        return printStats(words, *store, out, err);
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return 1;
    }
}

} // namespace server
