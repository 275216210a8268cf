// What a stage's clear books: the best score, the clear item, the first-clear points, the progress mark and the
// life back, worked out from the files and stored as one all-or-nothing change.
#pragma once

class StageInfo;

class StageClearRecord {
public:
    // What the clear changed; all false when it could not be stored.
    struct Outcome {
        bool stored = false;         // the change reached both files
        bool highScore = false;      // the score is the stage's new best (upload it)
        bool firstClearPaid = false; // the stage's bonus points were paid
        bool clearItemNew = false;   // the stage's clear item became the player's
    };

    // Books the clear of stage (global number stageNo) with score.
    static Outcome store(const StageInfo& stage, int stageNo, int score);
};
