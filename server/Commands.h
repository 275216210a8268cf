// Operator commands that act on the server's database file, also while a server is running on it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace server {

// Runs "gift add ...", "maintenance on|off" or "stats" on the database; answers the process exit code
// (0 done, 1 failed, 2 bad usage). Results go to `out`, errors to `err`.
int runCommand(const std::vector<std::string>& words, const std::string& dbPath, std::ostream& out, std::ostream& err);

} // namespace server
