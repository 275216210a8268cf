// Uploads of best scores: a new best at once, and the scores still waiting in app.db, one after another.
#pragma once

class ScoreUpload {
public:
    // Sends a new best of a stage with appver 2 ("uno" 0: nothing is sent). An answer of "1" marks it uploaded
    // when the stored best is still that score; anything else leaves it waiting for the queue.
    static void sendBestScore(int world, int area, int stage, int score);
    // Sends the stored scores still waiting, in order, until the server answers anything but "1"; the rest wait
    // for the next call. A call while an earlier queue is still being sent does nothing.
    static void uploadWaitScores();
    // Whether a queue or a best score is on its way to the server.
    static bool isSending();
};
