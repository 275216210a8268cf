// Uploads of best scores: the request forms, the answers and the waiting queue.
#include "Classes/ScoreUpload.h"

#include "engine/Log.h"

void ScoreUpload::sendBestScore(int, int, int, int)
{
    engine::log("ScoreUpload::sendBestScore is not built yet");
}

void ScoreUpload::uploadWaitScores()
{
    engine::log("ScoreUpload::uploadWaitScores is not built yet");
}
