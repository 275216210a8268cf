// SIGTERM, SIGINT and SIGHUP end a windowed game at once, progress saved, even while its loop sleeps until the next
// timer: SDL's own handler only raises a flag that the next event pump reads.
#pragma once

namespace QuitSignal {

// Blocks the three signals in this thread and every thread started after it, and starts the thread that waits for
// them and posts the window's quit event. Call before SDL starts and before any other thread.
void install();

} // namespace QuitSignal
