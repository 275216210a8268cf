// The server time check: asks the game server for its clock and compares it with the device clock.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

class TimeChecker : public engine::Ref {
public:
    // The three outcomes every caller tells apart.
    enum class Outcome { OK, Unavailable, ClockWrong };

    // One comparison's verdict and the whole minutes between the two clocks (0 when there was no time).
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        int pastMinutes = 0;
    };

    // Clocks agree when they are less than this many whole minutes apart.
    static constexpr int kToleranceMinutes = 11;

    // Compares a time reply with the device clock: a failed transfer, "-1" or anything that is not a time is
    // Unavailable; a time is OK below the tolerance, else ClockWrong. Logs "pastSecond %f" when a time was read.
    static Result compareServerTime(bool transferSucceeded, const std::string& body, int64_t deviceSeconds);
    // The same for a finished "check time" request (a non-2xx status is a failed transfer), against the device
    // clock now (what the scenes call).
    static Result compareServerTime(engine::HttpResponse* response);

    // A new checker: not busy, 0 minutes.
    static engine::RefPtr<TimeChecker> create();

    // Asks the server for its time ("check time"); busy until the reply has been read.
    void getServerTime();

    // Reads the time reply: logs it, measures the difference from the device clock, clears busy.
    void getServerTimeCB(engine::HttpClient* client, engine::HttpResponse* response);

    // Logs the verdict ("Time OK!! past min %d", or "Time ERROR!! past min %d" when the clocks disagree); answers 0.
    int checkTime();

    // 1 while a request is in flight.
    int getBusy() const { return m_busy; }
    // The last measured difference in whole minutes.
    int getPastMinutes() const { return m_pastMinutes; }
    // The outcome of the last reply (OK before any).
    Outcome getOutcome() const { return m_outcome; }

protected:
    int m_busy = 0;
    int m_pastMinutes = 0;
    Outcome m_outcome = Outcome::OK;
};
