// The quit signals before and after the window: held back without a second thread while the game starts, then
// taken by the listener; each case runs in a child process, since the signals stay blocked where it ran.
#include "host/QuitSignal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

size_t threadsOfThisProcess()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Runs `body` in a child and hands back how it ended: its exit code, or 1000 + the signal that killed it.
template <typename Body> int inChild(Body body)
{
    pid_t child = fork();
    if (child == 0) {
        alarm(5); // a hung child fails the case instead of the run
        body();
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

} // namespace

TEST(QuitSignal, EachSignalBeforeTheWindowWaitsWithoutAThreadAndEndsTheGameOnceListened)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int ended = inChild([signal] {
            QuitSignal::install();
            if (threadsOfThisProcess() != 1)
                std::_Exit(10);
            kill(getpid(), signal); // to the process, as kill(1) sends it
            sigset_t pending;
            sigpending(&pending);
            if (!sigismember(&pending, signal))
                std::_Exit(11);
            QuitSignal::listen();
            // Without the window's events there is nothing to save: the listener ends the process.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            std::_Exit(12);
        });
        EXPECT_EQ(ended, 128 + signal);
    }
}
