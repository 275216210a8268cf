// Uploads of best scores: a new best at once, and the scores still waiting in app.db, one after another.
#pragma once

class ScoreUpload {
public:
    // Sends a new best of a stage ("uno" 0: nothing is sent); an answer of "1" marks it uploaded.
    static void sendBestScore(int world, int area, int stage, int score);
    // Sends the stored scores still waiting, in order, until the server answers anything but "1".
    static void uploadWaitScores();
};
