// Timed input for reproducible runs: a text file of lines "TIME WORD ARGS", played back at game times.
#pragma once

#include "engine/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class InputScript {
public:
    // One step at a game time. Touch points are window pixels (origin top left).
    struct Step {
        enum class Kind { Down, Move, Up, BackKey, Screenshot, Dump };
        double time = 0;
        Kind kind = Kind::Down;
        engine::Point at;
        std::string file; // screenshot and dump
    };

    // Reads a script: "1.5 touch 160 240", "2.0 drag 100 100 140 100 0.2", "3.0 key escape",
    // "4.0 screenshot shot.png", "5.0 dump tree.txt"; "#" starts a comment. On a bad line `error` names it.
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    // Reads a script file (an unreadable file is an error too).
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    // The steps in time order (a drag becomes its down, moves every frame and up).
    const std::vector<Step>& steps() const { return steps_; }
    // The time of the last step.
    double endTime() const { return steps_.empty() ? 0 : steps_.back().time; }

    // What playing a step does; the host fills these.
    struct Actions {
        std::function<void(int id, engine::Point windowPixel, Step::Kind phase)> touch;
        std::function<void()> backKey;
        std::function<void(const std::string& file)> screenshot;
        std::function<void(const std::string& file)> dump;
    };
    // Plays every step due by game time `now` that has not been played yet.
    void playDue(double now, const Actions& actions);
    // Whether every step has been played.
    bool finished() const { return next_ >= steps_.size(); }
    // Whether a screenshot step falls due by `now` (the host then draws that frame).
    bool screenshotDue(double now) const;

private:
    void add(Step step);

    std::vector<Step> steps_;
    size_t next_ = 0;
};
