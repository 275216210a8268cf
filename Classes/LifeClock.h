// The lives rule: one life back every 30 minutes up to five, credited from stored times on each timer tick.
#pragma once

#include <cstdint>
#include <string>

class LifeClock {
public:
    // The most lives a player holds; a refill sets this many.
    static constexpr int kMaxLife = 5;
    static constexpr int kLifeAddTime = 1800;

    // What a story-map tick decided.
    struct MapTick {
        int life = 0;               // lives after the tick
        int64_t lastUpdateTime = 0; // start of the recovery period after the tick
        bool lifeGained = false;    // lives went up: show the new count
        int periodsElapsed = 0;     // whole periods past the first one, for the log
        int remain = 0;             // seconds left in the period before the tick
        std::string timerText;      // the countdown text; empty when lives were full and the labels stay
    };

    // What an out-of-lives popup tick decided.
    struct PopupTick {
        enum class Step {
            Countdown, // still no life: show timerText
            LifeBack,  // one life came back: stop the timer, close the popup, go on to game over
            HandOver,  // lives were already there: close the popup, go on to game over
        };
        Step step = Step::Countdown;
        int life = 0;
        int64_t lastUpdateTime = 0;
        std::string timerText;
    };

    // When the current period is taken to have started: a start in the future (the clock was set back) is now,
    // so no countdown is ever longer than one period.
    static int64_t periodStart(int64_t lastUpdateTime, int64_t now);
    // Seconds left in the period that started at lastUpdateTime; 0 or less once it has completed.
    static int remainTime(int64_t lastUpdateTime, int64_t now);
    // Seconds shown as "%02d:%02d" (minutes, seconds).
    static std::string formatRemain(int seconds);
    // The story map's rule: every completed period gives a life and the part of a period already run carries over.
    static MapTick mapTick(int life, int64_t lastUpdateTime, int64_t now);
    // The out-of-lives popup's rule: one life only, however long it has been, and the clock restarts at now.
    static PopupTick popupTick(int life, int64_t lastUpdateTime, int64_t now);

    // Runs mapTick on the stored lives and clock, stores the outcome and logs the credit.
    static MapTick runMapTick();
    // Runs popupTick on the stored lives and clock and stores the outcome; a life not stored is not given.
    static PopupTick runPopupTick();
    // Takes the life a stage costs to start, when there is one; false when it could not be stored.
    static bool spendStartLife();
};
