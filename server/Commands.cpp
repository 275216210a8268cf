// Operator commands: gifts, the maintenance switch and counts, each a short transaction on the shared file.
#include "server/Commands.h"

#include <charconv>
#include <exception>
#include <map>
#include <optional>

#include "server/Rules.h"
#include "server/Store.h"

namespace server {

namespace {

constexpr int64_t kMaxGiftPoints = 1'000'000;
constexpr size_t kMaxGiftText = 1000;

std::optional<int64_t> number(const std::string& text, int64_t lo, int64_t hi) {
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

// Reads "--key value" pairs; nullopt on an unknown key, a repeated key or a key without a value.
std::optional<std::map<std::string, std::string>> options(const std::vector<std::string>& words, size_t from,
                                                          std::initializer_list<const char*> known) {
    std::map<std::string, std::string> found;
    for (size_t i = from; i < words.size(); i += 2) {
        bool isKnown = false;
        for (const char* key : known) isKnown = isKnown || words[i] == key;
        if (!isKnown || i + 1 >= words.size() || found.count(words[i])) return std::nullopt;
        found[words[i]] = words[i + 1];
    }
    if (found.size() != known.size()) return std::nullopt;
    return found;
}

bool isGiftText(const std::string& text) {
    return !text.empty() && text.size() <= kMaxGiftText && utf8Length(text) > 0;
}

int addGift(const std::vector<std::string>& words, Store& store, std::ostream& out, std::ostream& err) {
    auto found = options(words, 2, {"--to", "--title", "--message", "--points"});
    if (!found) {
        err << "usage: grumbo-server gift add --to UNO|all --title T --message M --points N\n";
        return 2;
    }
    auto& o = *found;
    std::optional<int64_t> to = o["--to"] == "all" ? std::optional<int64_t>(0) : number(o["--to"], 1, kMaxId);
    auto points = number(o["--points"], 0, kMaxGiftPoints);
    if (!to || !points || !isGiftText(o["--title"]) || !isGiftText(o["--message"])) {
        err << "gift add: --to takes a user number or all, --points 0 to " << kMaxGiftPoints
            << ", title and message 1 to " << kMaxGiftText << " bytes of UTF-8\n";
        return 2;
    }
    if (*to > 0 && !store.playerExists(*to)) {
        err << "gift add: no player " << *to << "\n";
        return 1;
    }
    int64_t ono = store.addGift(*to, o["--title"], o["--message"], *points);
    out << "gift " << ono << " added for " << (*to == 0 ? std::string("all players") : "player " + o["--to"]) << "\n";
    return 0;
}

int switchMaintenance(const std::vector<std::string>& words, Store& store, std::ostream& out, std::ostream& err) {
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
        err << "usage: grumbo-server maintenance on|off\n";
        return 2;
    }
    store.setMaintenance(words[1] == "on");
    out << "maintenance " << words[1] << "\n";
    return 0;
}

int printStats(const std::vector<std::string>& words, Store& store, std::ostream& out, std::ostream& err) {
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

}  // namespace

int runCommand(const std::vector<std::string>& words, const std::string& dbPath, std::ostream& out, std::ostream& err) {
    if (words.empty()) {
        err << "no command given\n";
        return 2;
    }
    bool isGift = words[0] == "gift" && words.size() >= 2 && words[1] == "add";
    if (!isGift && words[0] != "maintenance" && words[0] != "stats") {
        err << "unknown command: " << words[0] << "\n";
        return 2;
    }
    try {
        Store store(dbPath);
        if (isGift) return addGift(words, store, out, err);
        if (words[0] == "maintenance") return switchMaintenance(words, store, out, err);
        return printStats(words, store, out, err);
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return 1;
    }
}

}  // namespace server
