// SIGTERM, SIGINT and SIGHUP end a windowed game at once, progress saved, even while its loop sleeps until the next
// timer: SDL's own handler only raises a flag that the next event pump reads.
#pragma once

namespace QuitSignal {

// Blocks the three signals in this thread and every thread started after it, and keeps SDL from handling them.
// Call before SDL starts and before any other thread; a signal that comes now waits for listen().
void install();
// Starts the thread that waits for the signals and posts the window's quit event. Call once the window exists:
// while a second thread runs, every character that X's input method set-up reads from its tables takes a lock,
// which made opening the display several milliseconds slower.
void listen();

} // namespace QuitSignal
