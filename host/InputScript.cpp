// Script lines become steps; a drag is spread over frames of 1/60 s so it moves like a finger.
#include "host/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Sets only how many moves a drag is cut into. How long the drag lasts comes from the script line
// itself.
constexpr double kFrame = 1.0 / 60;
// Apart from the mouse (0) and real fingers (1 and up), so a script and a hand never share a touch.
constexpr int kScriptTouch = 1000;

// Stops at the first word that is no finite number, so `out` may be partly filled on false;
// callers then reject the whole line.
bool readNumbers(std::istringstream& in, double* out, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i]))
            return false;
    return true;
}

// Reading a word skips white space first, so trailing blanks or the carriage return of a Windows
// line ending still count as nothing. The check consumes a word if there is one, so the stream
// can't be used for that argument afterwards.
bool nothingLeft(std::istringstream& in)
{
    std::string rest;
    return !(in >> rest);
}

} // namespace

// Both parse() and playDue() insert through here; keeping steps_ sorted is what lets playback stop
// at the first step that is not yet due.
void InputScript::add(Step step)
{
    // Stable by time: steps at the same time keep the order they were written in.
    auto at =
        std::upper_bound(steps_.begin(), steps_.end(), step.time, [](double t, const Step& s) { return t < s.time; });
    steps_.insert(at, std::move(step));
}

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error)
{
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++number;
        // Kept uncut because a text step may contain "#"; every other word reads the version with
        // the comment removed.
        std::string raw = line;
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream in(line);
        double time = 0;
        std::string word;
        if (!(in >> time) || !std::isfinite(time) || time < 0 || !(in >> word)) {
            error = "line " + std::to_string(number) + ": expected a time and a word";
            return std::nullopt;
        }
        // Fills `error` and yields the empty result in one go, so each branch can return it
        // directly.
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        double v[5];
        if (word == "touch") {
            if (!readNumbers(in, v, 2) || !nothingLeft(in))
                return bad("touch takes X Y");
            script.add({time, Step::Kind::Down, {float(v[0]), float(v[1])}, {}});
            // The finger lifts 0.05 s later, three frames at 1/60 s, so the press and the release
            // do not share a time.
            script.add({time + 0.05, Step::Kind::Up, {float(v[0]), float(v[1])}, {}});
        } else if (word == "drag") {
            if (!readNumbers(in, v, 5) || !nothingLeft(in) || v[4] < 0)
                return bad("drag takes X1 Y1 X2 Y2 SECONDS");
            engine::Point from{float(v[0]), float(v[1])};
            engine::Point to{float(v[2]), float(v[3])};
            // A drag of 0.2 s gives 12 moves; one of 0 s still gets a single move, which lands on
            // the end point.
            int frames = std::max(1, static_cast<int>(std::lround(v[4] / kFrame)));
            script.add({time, Step::Kind::Down, from, {}});
            for (int i = 1; i <= frames; ++i) {
                // Runs from 1/frames up to exactly 1. Dragging x from 100 to 140 in 12 moves, the
                // sixth has t = 0.5 and x = 120.
                float t = float(i) / float(frames);
                script.add({time + v[4] * t, Step::Kind::Move, from + (to - from) * t, {}});
            }
            // Has the same time as the last move, and add() puts equals in the order they come, so
            // the release follows that move.
            script.add({time + v[4], Step::Kind::Up, to, {}});
        } else if (word == "sleep") {
            double seconds = 0;
            if (!readNumbers(in, &seconds, 1) || seconds < 0 || !nothingLeft(in))
                return bad("sleep takes SECONDS");
            Step step{time, Step::Kind::Sleep, {}, {}};
            step.timeout = seconds;
            script.add(step);
        } else if (word == "quit") {
            if (!nothingLeft(in))
                return bad("quit takes nothing");
            script.add({time, Step::Kind::Quit, {}, {}});
        } else if (word == "key") {
            std::string name;
            std::optional<engine::KeyPress> press;
            // The name is parsed inside the condition, so `press` is known to hold a key once the
            // check has passed.
            if (!(in >> name) || !(press = engine::parseKeyPress(name)) || !nothingLeft(in))
                return bad("key takes a NAME: escape, return, space, tab, left, right, up, down, f1 to f12, a letter "
                           "or digit, after modifiers such as ctrl+ alt+ shift+");
            Step step{time, Step::Kind::Key, {}, {}};
            step.key = *press;
            script.add(step);
        } else if (word == "tap") {
            long tag = 0;
            if (!(in >> tag) || !nothingLeft(in))
                return bad("tap takes a TAG");
            Step step{time, Step::Kind::Tap, {}, {}};
            step.tag = static_cast<int>(tag);
            script.add(step);
        } else if (word == "waitfor") {
            long tag = 0;
            double timeout = 0;
            if (!(in >> tag >> timeout) || !std::isfinite(timeout) || timeout <= 0 || !nothingLeft(in))
                return bad("waitfor takes a TAG and SECONDS");
            Step step{time, Step::Kind::WaitFor, {}, {}};
            step.tag = static_cast<int>(tag);
            step.timeout = timeout;
            script.add(step);
        } else if (word == "waitscene") {
            std::string scene;
            double timeout = 0;
            if (!(in >> scene >> timeout) || !std::isfinite(timeout) || timeout <= 0 || !nothingLeft(in))
                return bad("waitscene takes a SCENE and SECONDS");
            Step step{time, Step::Kind::WaitScene, {}, scene};
            step.timeout = timeout;
            script.add(step);
        } else if (word == "play") {
            long moves = 0;
            if (!nothingLeft(in)) {
                // nothingLeft() has already eaten the count, so the line is read again from its
                // start, past the time and the word.
                std::istringstream again(line);
                double skipTime;
                std::string skipWord;
                again >> skipTime >> skipWord;
                if (!(again >> moves) || moves < 1 || !nothingLeft(again))
                    return bad("play takes nothing or a number of MOVES");
            }
            Step step{time, Step::Kind::Play, {}, {}};
            // Stays 0 when no count was written; a written 0 is rejected above, so 0 can only mean
            // no limit.
            step.tag = static_cast<int>(moves);
            script.add(step);
        } else if (word == "text") {
            // The text is the raw rest of the line after one blank: blanks and "#" are typed too.
            std::istringstream head(raw);
            std::string skip;
            // Steps over the time and the word, leaving the stream right behind "text".
            head >> skip >> skip;
            std::string rest;
            std::getline(head, rest);
            if (!rest.empty() && rest[0] == ' ')
                rest.erase(0, 1);
            // load() reads in binary mode, so a Windows line ending leaves its carriage return
            // here, and it would be typed as well.
            if (!rest.empty() && rest.back() == '\r')
                rest.pop_back();
            if (rest.empty())
                return bad("text takes a STRING");
            script.add({time, Step::Kind::Text, {}, rest});
        } else if (word == "screenshot" || word == "dump") {
            std::string file;
            if (!(in >> file) || !nothingLeft(in))
                return bad(word + " takes a FILE");
            script.add({time, word == "dump" ? Step::Kind::Dump : Step::Kind::Screenshot, {}, file});
        } else {
            return bad("unknown word '" + word + "'");
        }
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return parse(bytes.str(), error);
}

// Looks at the whole list, steps already played included.
bool InputScript::hasScreenshots() const
{
    return std::any_of(steps_.begin(), steps_.end(), [](const Step& s) { return s.kind == Step::Kind::Screenshot; });
}

// Looks ahead without playing anything. It starts at the next unplayed step, so it has to be asked
// before playDue() for the same `now`.
bool InputScript::screenshotDue(double now) const
{
    for (size_t i = next_; i < steps_.size() && steps_[i].time + delay_ <= now + 1e-9; ++i) {
        if (steps_[i].kind == Step::Kind::Screenshot)
            return true;
        if (steps_[i].kind == Step::Kind::WaitFor || steps_[i].kind == Step::Kind::WaitScene)
            return false; // what comes after a wait is not due before the wait is over
    }
    return false;
}

void InputScript::playDue(double now, const Actions& actions)
{
    // The small tolerance keeps a step from slipping a frame when summed frame times fall just
    // short of its time. A late call plays all overdue steps in order.
    while (error_.empty() && next_ < steps_.size() && steps_[next_].time + delay_ <= now + 1e-9) {
        // A copy, because a tap inserts into steps_ below, which may move the elements and leave a
        // reference dangling.
        const Step s = steps_[next_];
        char at[32];
        std::snprintf(at, sizeof at, "%.2f", s.time + delay_);
        if (s.kind == Step::Kind::WaitFor || s.kind == Step::Kind::WaitScene) {
            // Every later step moves with the wait, so a script reads as if the scene had come at once.
            bool there = s.kind == Step::Kind::WaitFor ? actions.locate && actions.locate(s.tag)
                                                       : actions.sceneName && actions.sceneName() == s.file;
            if (!there) {
                // The timeout counts from the first check that failed, not from the time written
                // in the script.
                if (waitingSince_ < 0)
                    waitingSince_ = now;
                if (now - waitingSince_ > s.timeout) {
                    std::string what =
                        s.kind == Step::Kind::WaitFor ? "waitfor " + std::to_string(s.tag) : "waitscene " + s.file;
                    error_ = what + " from " + at + " s: not on screen after " + std::to_string(int(s.timeout)) + " s";
                    break;
                }
                // next_ stays on the wait, so the next call checks it again and nothing behind it
                // plays.
                return;
            }
            // If a wait first fails at 8.0 and succeeds at 10.5, delay_ grows by 2.5 and a step
            // written for 9.0 plays at 11.5. A wait met at its first check adds nothing.
            if (waitingSince_ >= 0)
                delay_ += now - waitingSince_;
            waitingSince_ = -1;
            ++next_;
            continue;
        }
        // Advanced before the step runs, so the release a tap inserts lands among the steps still
        // to come.
        ++next_;
        switch (s.kind) {
        case Step::Kind::Down:
        case Step::Kind::Move:
        case Step::Kind::Up:
            if (actions.touch)
                actions.touch(kScriptTouch, s.at, s.kind);
            break;
        case Step::Kind::Key:
            if (actions.key)
                actions.key(s.key);
            break;
        case Step::Kind::Screenshot:
            if (actions.screenshot)
                actions.screenshot(s.file);
            break;
        case Step::Kind::Dump:
            if (actions.dump)
                actions.dump(s.file);
            break;
        case Step::Kind::Tap: {
            std::optional<engine::Point> pixel = actions.locate ? actions.locate(s.tag) : std::nullopt;
            if (!pixel) {
                error_ = "tap " + std::to_string(s.tag) + " at " + at + " s: no visible node with that tag";
                // Leaves only the switch; the loop then ends because error_ is set.
                break;
            }
            if (actions.touch)
                actions.touch(kScriptTouch, *pixel, Step::Kind::Down);
            // Uses the script time without delay_, which is added when the step is compared with
            // `now`. The release goes to the pixel that was pressed, even if the node has moved
            // since.
            add({s.time + 0.05, Step::Kind::Up, *pixel, {}});
            break;
        }
        // Handled before the switch; listed so that it covers every kind.
        case Step::Kind::WaitFor:
        case Step::Kind::WaitScene:
            break;
        // Does not end the loop: steps due at the same time still play after it.
        case Step::Kind::Quit:
            if (actions.quit)
                actions.quit();
            break;
        case Step::Kind::Sleep:
            if (actions.sleep)
                actions.sleep(s.timeout);
            break;
        case Step::Kind::Play:
            if (actions.play)
                actions.play(s.tag);
            break;
        case Step::Kind::Text:
            // Unlike the other actions, a missing `type` is an error and not a skipped step.
            if (!actions.type || !actions.type(s.file))
                error_ = std::string("text at ") + at + " s: no edit box has the focus";
            break;
        }
    }
}
