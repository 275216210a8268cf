// The time comparison shared by every place that lets time-based rewards run.
#include "Classes/TimeChecker.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/Util.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

// Judges the device clock against the game server's: getServerTime sends the request, its callback
// hands the reply to compareServerTime, and the verdict is kept for the getters and checkTime.
// Failed transfers and unreadable replies stay Unavailable, so neither can count as a wrong clock.
TimeChecker::Result TimeChecker::compareServerTime(bool transferSucceeded, const std::string& body,
                                                   int64_t deviceSeconds)
{
    Result result;
    if (!transferSucceeded)
        return result;
    int64_t serverSeconds = 0;
    ServerReply::Time time = ServerReply::parseTime(body, &serverSeconds);
    // Only a real time can prove the clock wrong: a captive portal's page or a broken reply is no time at all.
    if (time != ServerReply::Time::Given)
        return result;
    int64_t difference = std::llabs(deviceSeconds - serverSeconds);
    engine::log("pastSecond %f", static_cast<double>(difference));
    // The cap of 1 << 30 keeps the value within int. Division drops the seconds: 659 s gives 10
    // minutes and is OK, 660 s gives 11 and is ClockWrong.
    result.pastMinutes = static_cast<int>(std::min<int64_t>(difference / 60, 1 << 30));
    result.outcome = result.pastMinutes < kToleranceMinutes ? Outcome::OK : Outcome::ClockWrong;
    return result;
}

TimeChecker::Result TimeChecker::compareServerTime(engine::HttpResponse* response)
{
    return compareServerTime(ServerRequest::succeeded(response), response->getResponseDataString(),
                             Util::getSystemCurrentTimeSec());
}

engine::RefPtr<TimeChecker> TimeChecker::create() { return engine::RefPtr<TimeChecker>(new TimeChecker()); }

void TimeChecker::getServerTime()
{
    // Set before the send, so that a reply handled during the call still leaves busy at 0.
    m_busy = 1;
    ServerRequest::send(
        ServerRequest::kGetTime, {}, ServerRequest::kTagCheckTime, this,
        [this](engine::HttpClient* client, engine::HttpResponse* response) { getServerTimeCB(client, response); });
}

void TimeChecker::getServerTimeCB(engine::HttpClient*, engine::HttpResponse* response)
{
    ServerRequest::logResponse(response);
    Result result = compareServerTime(response);
    m_outcome = result.outcome;
    // Without a server time the earlier difference stays, so checkTime still logs an error after a
    // large one.
    if (result.outcome != Outcome::Unavailable)
        m_pastMinutes = result.pastMinutes;
    m_busy = 0;
}

int TimeChecker::checkTime()
{
    if (m_outcome != Outcome::ClockWrong && m_pastMinutes < kToleranceMinutes) {
        engine::log("Time OK!! past min %d", m_pastMinutes);
    } else {
        engine::log("Time ERROR!! past min %d", m_pastMinutes);
    }
    return 0;
}
