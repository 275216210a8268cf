// Timed input for reproducible runs: a text file of lines "TIME WORD ARGS", played back at game times.
#pragma once

#include "engine/Geometry.h"
#include "engine/Keyboard.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class InputScript {
public:
    // One step at a game time. Touch points are window pixels (origin top left).
    struct Step {
        enum class Kind { Down, Move, Up, Key, Screenshot, Dump, Tap, Text, WaitFor, WaitScene, Play, Quit, Sleep };
        double time = 0;
        Kind kind = Kind::Down;
        engine::Point at;
        std::string file;       // screenshot and dump; the typed text of a text step; the scene of waitscene
        int tag = 0;            // tap, waitfor; the moves of play (0: to the stage's end)
        double timeout = 0;     // waitfor: game seconds it may hold the script; sleep: real seconds
        engine::KeyPress key{}; // key
    };

    // Reads a script: "1.5 touch 160 240", "2.0 drag 100 100 140 100 0.2", "3.0 key escape" (any key name of
    // engine::parseKeyPress, with modifiers: "3.1 key ctrl+s", "3.2 key alt+return"),
    // "4.0 screenshot shot.png", "5.0 dump tree.txt", "6.0 tap 24", "7.0 text 小猪" (the rest of the line),
    // "8.0 waitfor 24 60" (holds every later step until a node with tag 24 is on screen, for at most 60 s),
    // "8.5 waitscene PuzzleScene 30" (the same, until the running scene's main layer is of that class),
    // "9.0 play" (the greedy player plays the running stage to its end; "play 3" makes three moves),
    // "9.5 quit" (ends the game as closing the window would), "9.6 sleep 30" (the process stands still for 30 real
    // seconds, for a test to act on it meanwhile); "#" starts a comment (except in a text
    // step). On a bad line `error` names it.
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    // Reads a script file (an unreadable file is an error too).
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    // The steps in time order (a drag becomes its down, moves every frame and up).
    const std::vector<Step>& steps() const { return steps_; }
    // The time of the last step, later by every wait so far.
    double endTime() const { return steps_.empty() ? 0 : steps_.back().time + delay_; }

    // What playing a step does; the host fills these.
    struct Actions {
        std::function<void(int id, engine::Point windowPixel, Step::Kind phase)> touch;
        std::function<void(const engine::KeyPress& press)> key;
        std::function<void(const std::string& file)> screenshot;
        std::function<void(const std::string& file)> dump;
        // The window pixel at the centre of the topmost visible node with this tag, or nothing.
        std::function<std::optional<engine::Point>(int tag)> locate;
        // Types text into the focused edit box; false when no box has the focus.
        std::function<bool(const std::string& text)> type;
        // The class name of the running scene's main layer.
        std::function<std::string()> sceneName;
        // Hands the running stage to the greedy player until it ends, or for that many moves (0: no limit).
        std::function<void(int moves)> play;
        // Ends the game.
        std::function<void()> quit;
        // Holds the whole process for real seconds.
        std::function<void(double seconds)> sleep;
    };
    // Plays every step due by game time `now` that has not been played yet.
    void playDue(double now, const Actions& actions);
    // Why the last step could not be played ("" while every step could); playing stops at such a step.
    const std::string& error() const { return error_; }
    // Whether every step has been played.
    bool finished() const { return next_ >= steps_.size(); }
    // Whether any step takes a screenshot.
    bool hasScreenshots() const;
    // Whether a screenshot step falls due by `now` (the host then draws that frame).
    bool screenshotDue(double now) const;

private:
    void add(Step step);

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::string error_;
    double delay_ = 0; // game seconds the steps have been held by waits
    double waitingSince_ = -1;
};
