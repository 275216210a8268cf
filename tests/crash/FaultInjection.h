// Fault injection at every write the game makes: the store's file steps and SQLite's writes, syncs and deletes
// pass one counter, which can kill the process or fail every write from a chosen point on.
#pragma once

namespace faults {

enum class Mode {
    Count, // only count the points
    Kill,  // SIGKILL as the process enters point `at`
    Fail,  // point `at` and every later one fail, as on a full disk or a read-only directory
};

// Wraps SQLite's default file system and the engine's write hook; counting starts at zero.
void install(Mode mode, int at);
// Stops injecting; the count stays readable.
void uninstall();
// How many write points were passed since install().
int count();

} // namespace faults
