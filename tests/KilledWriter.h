// A writer in a child process killed at some moment, for the tests that what it reported written survives a kill.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace killedwriter {

// What the parent saw: the last step the child reported, and how the child ended (waitpid's status).
struct Kill {
    int last = 0;
    int status = 0;
};

// Runs step(1), step(2), ... in a child process, which reports each step that returned true and stops at the first
// false; kills the child with SIGKILL once `acks` reports have come.
inline void killAfter(int acks, const std::function<bool(int)>& step, Kill& kill)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        for (int i = 1;; ++i) {
            if (!step(i) || ::write(pipeFds[1], &i, sizeof i) != sizeof i)
                ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    bool reported = true;
    for (int n = 0; n < acks && reported; ++n)
        reported = ::read(pipeFds[0], &kill.last, sizeof kill.last) == static_cast<ssize_t>(sizeof kill.last);
    ::kill(child, SIGKILL);
    ::waitpid(child, &kill.status, 0);
    ::close(pipeFds[0]);
    ASSERT_TRUE(reported) << "the child stopped reporting after step " << kill.last;
}

} // namespace killedwriter
