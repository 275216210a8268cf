// Uploads of best scores: the request forms, the answers and the waiting queue. A score is marked uploaded only when
// the server said "1" for exactly the best that is stored, so a late answer never hides a newer best, and a score
// already on its way is not sent a second time.
#include "Classes/ScoreUpload.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "Classes/ScoreInfo.h"
#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/Util.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

struct Upload {
    int world = 0;
    int area = 0;
    int stage = 0;
    int score = 0;
    bool operator==(const Upload&) const = default;
};

std::vector<Upload>& inFlight();
void endQueue();
void forget(const Upload& upload);

// The request's owner while it is in flight: what was sent. A reply that never comes (the client shut down)
// still lets the score and the queue go.
class UploadTarget : public engine::Ref {
public:
    UploadTarget(const Upload& upload, bool fromQueue) : upload(upload), fromQueue(fromQueue) { }
    ~UploadTarget() override
    {
        if (answered)
            return;
        forget(upload);
        if (fromQueue)
            endQueue();
    }
    Upload upload;
    bool fromQueue;
    bool answered = false;
};

std::vector<Upload>& inFlight()
{
    static std::vector<Upload> uploads;
    return uploads;
}

std::deque<Upload>& waitQueue()
{
    static std::deque<Upload> queue;
    return queue;
}

bool& queueRunning()
{
    static bool running = false;
    return running;
}

void endQueue()
{
    waitQueue().clear();
    queueRunning() = false;
}

int storedUno() { return engine::UserDefault::getInstance()->getIntegerForKey("uno", 0); }

void forget(const Upload& upload)
{
    auto& uploads = inFlight();
    auto it = std::find(uploads.begin(), uploads.end(), upload);
    if (it != uploads.end())
        uploads.erase(it);
}

bool isInFlight(const Upload& upload)
{
    const auto& uploads = inFlight();
    return std::find(uploads.begin(), uploads.end(), upload) != uploads.end();
}

// Marks the stage uploaded when the stored best is still the score the server accepted.
void markAccepted(const Upload& upload)
{
    if (Util::getUserScore(upload.world, upload.area, upload.stage) != upload.score) {
        engine::log("score changed since upload: keep waiting");
        return;
    }
    Util::setUserScoreUpload(upload.world, upload.area, upload.stage, true);
}

// Sends one score; `answered` runs with the reply's verdict once the score is no longer in flight.
void send(const Upload& upload, bool fromQueue, void (*answered)(const Upload&, bool accepted))
{
    inFlight().push_back(upload);
    engine::RefPtr<UploadTarget> target(new UploadTarget(upload, fromQueue));
    UploadTarget* owner = target.get();
    ServerRequest::send(
        ServerRequest::kScoreUpload,
        ServerRequest::scoreUpload(storedUno(), upload.world, upload.area, upload.stage, upload.score, !fromQueue),
        ServerRequest::kTagSendName, target, [owner, answered](engine::HttpClient*, engine::HttpResponse* response) {
            std::string body = ServerRequest::logResponse(response);
            owner->answered = true;
            forget(owner->upload);
            answered(owner->upload, ServerRequest::succeeded(response) && ServerReply::isAccepted(body));
        });
}

void upload_wait_score();

// A waiting score's answer: "1" marks it and sends the next; anything else leaves the rest for the next call.
void upload_wait_scoreCB(const Upload& sent, bool accepted)
{
    if (!accepted) {
        endQueue();
        return;
    }
    markAccepted(sent);
    upload_wait_score();
}

// Sends the queue's next score that is not already on its way; ends the run when none is left.
void upload_wait_score()
{
    auto& queue = waitQueue();
    while (!queue.empty() && isInFlight(queue.front()))
        queue.pop_front();
    if (queue.empty() || storedUno() <= 0) {
        endQueue();
        return;
    }
    Upload next = queue.front();
    queue.pop_front();
    send(next, true, upload_wait_scoreCB);
}

} // namespace

void ScoreUpload::sendBestScore(int world, int area, int stage, int score)
{
    if (storedUno() <= 0)
        return;
    Upload upload{world, area, stage, score};
    if (isInFlight(upload))
        return;
    send(upload, false, [](const Upload& sent, bool accepted) {
        if (accepted)
            markAccepted(sent);
    });
}

void ScoreUpload::uploadWaitScores()
{
    if (queueRunning())
        return;
    auto& queue = waitQueue();
    queue.clear();
    for (const auto& info : Util::getWaitUploadScoreInfo()) {
        queue.push_back({info->getWorldNo(), info->getAreaNo(), info->getStageNo(), info->getScore()});
    }
    queueRunning() = true;
    upload_wait_score();
}

bool ScoreUpload::isSending() { return queueRunning() || !inFlight().empty(); }
