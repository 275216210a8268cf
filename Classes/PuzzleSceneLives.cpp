// Lives in the puzzle: a retry without lives checks the clock with the server before the out-of-lives popup, and
// holds the scene while it asks.
#include <string>

#include "Classes/AppPlatform.h"
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SceneChange.h"
#include "Classes/ServerRequest.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryMapScene.h"
#include "Classes/TimeChecker.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

namespace {
// The layer that holds the scene while the time check is out.
const int kTagTimeCheckBlocker = 92;
} // namespace

void PuzzleScene::checkServerTime()
{
    if (m_isCheckingTime) {
        return;
    }
    m_isCheckingTime = true;
    // Nothing is touched while the answer is out: the board, the stop button and the buttons all wait.
    auto blocker = ModalLayer::create();
    blocker->setContentSize(m_background->getContentSize());
    blocker->setPosition(
        engine::Point(m_background->getContentSize().width / 2, m_background->getContentSize().height / 2));
    m_background->addChild(blocker.get(), kZPopup, kTagTimeCheckBlocker);
    AppPlatform::showIndicator();
    scheduleOnce(&PuzzleScene::timeCheckGaveUp, kTimeCheckLimit);
    ServerRequest::send(
        ServerRequest::kGetTime, {}, ServerRequest::kTagCheckTime, this,
        [this](engine::HttpClient* client, engine::HttpResponse* response) { checkServerTimeCB(client, response); });
}

// Undoes what checkServerTime set up: the flag, the time limit, the indicator and the blocking
// layer. Clearing the flag is also what makes a later reply count for nothing.
void PuzzleScene::endTimeCheck()
{
    m_isCheckingTime = false;
    unschedule(&PuzzleScene::timeCheckGaveUp);
    AppPlatform::hideIndicator();
    m_background->removeChildByTag(kTagTimeCheckBlocker);
}

void PuzzleScene::checkServerTimeCB(engine::HttpClient*, engine::HttpResponse* response)
{
    // A reply after the wait was given up finds the scene already on its way out.
    if (!m_isCheckingTime) {
        return;
    }
    std::string body = ServerRequest::logResponse(response);
    endTimeCheck();
    TimeChecker::Result result = TimeChecker::compareServerTime(response);
    switch (result.outcome) {
    case TimeChecker::Outcome::OK:
        engine::log("Time OK!! past min %d", result.pastMinutes);
        showNoLifePopup();
        break;
    case TimeChecker::Outcome::ClockWrong:
        engine::log("Time ERROR!! past min %d", result.pastMinutes);
        leaveAfterFailedTimeCheck();
        break;
    case TimeChecker::Outcome::Unavailable:
        leaveAfterFailedTimeCheck();
        break;
    }
}

// Runs when no reply came within kTimeCheckLimit. The wait is ended before leaving, so a reply
// that arrives after this is dropped.
void PuzzleScene::timeCheckGaveUp(float)
{
    engine::log("no time from the server after %.0f s", kTimeCheckLimit);
    endTimeCheck();
    leaveAfterFailedTimeCheck();
}

// Leaves for the story map at the world of the current stage. When beginLeaving answers false,
// nothing happens, which guards against changing the scene twice.
void PuzzleScene::leaveAfterFailedTimeCheck()
{
    if (!beginLeaving()) {
        return;
    }
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    if (StoryMapScene* map = replaceSceneWith<StoryMapScene>(SceneTransition::Fade)) {
        // The new scene is told which world to build; the pointer is tested because the change of
        // scene may give none.
        map->createMap(m_stageInfo->getWorldNo());
    }
}

void PuzzleScene::runLifeTimer(bool on)
{
    if (on) {
        schedule(&PuzzleScene::lifeTimerCountdown, 1.0f);
    } else {
        unschedule(&PuzzleScene::lifeTimerCountdown);
    }
}
