// The first-time lessons of the puzzle: which one a start is due, its messages step by step, the board cells it
// lights, what it records as taught, and the guided first swap after it.
#pragma once

#include <vector>

#include "Classes/BlockKind.h"
#include "engine/Selectors.h"

namespace engine {
class Node;
class Ref;
} // namespace engine
class StageInfo;

// The lessons and the tags of the lesson box's nodes, which the scene and its players read too.
struct PuzzleLessonTags {
    enum kLesson {
        kLessonNone = 0,
        kLessonStage1,
        kLessonBoar,
        kLessonBomb,
        kLessonPot,
        kLessonOri,
        kLessonUnchi,
        kLessonInfl,
        kLessonDelpig,
        kLessonFence,
        kLessonOldpig,
        kLessonItems,
    };
    static constexpr int kTagTutorialBox = 26;
    static constexpr int kTagTutorialText = 27; // children of the tutorial box
    static constexpr int kTagTutorialArrowMenu = 29;
    static constexpr int kTagTutorialNext = 30;
    static constexpr int kTagPigArrow = 32;  // on the pig a lesson points at
    static constexpr int kTagItemArrow = 87; // on the background, under the item bar
    static constexpr int kZTutorialBox = 18;
};

class PuzzleLesson : public PuzzleLessonTags {
public:
    // The pig a lesson points at with its arrow, and the cells left bright around it.
    struct Highlight {
        const char* arrowFrame = nullptr;
        PositionIndex pig;
        bool arrowBelow = false;
        std::vector<PositionIndex> lit;
    };

    // The lesson due at a start of this stage, from what the player was taught before; kLessonNone when none is.
    static kLesson dueAt(const StageInfo* stage, bool endless, bool presentGiven);
    // Whether lessons open at all (simulated plays turn them off: a lesson only waits for a reader).
    static void setEnabled(bool enabled);
    // A lesson's messages in order; the step after the last closes the box.
    static const std::vector<const char*>& messages(kLesson lesson);
    // The board highlight a lesson shows with its second message; false for a lesson without one.
    static bool highlightOf(kLesson lesson, Highlight& highlight);
    // Stores that the lesson was taught, so that it is not due again.
    static void recordTaught(kLesson lesson);

    // The lesson on show, kLessonNone when no box is open.
    kLesson lesson() const { return m_lesson; }
    // The step of the open lesson (1 for the first message), -1 once it has ended.
    int step() const { return m_step; }
    // A box opens on the lesson; its first message comes with begin.
    void open(kLesson lesson) { m_lesson = lesson; }
    // The box is up: the first message is next.
    void begin() { m_step = 1; }
    // The message of the current step, which moves on; null at the closing step.
    const char* nextMessage(const StageInfo& stage);
    // Is the box waiting for the answer to its last message (the item lesson asks for a tap on an item)?
    bool isAtClosingStep() const;
    // The lesson has ended: the first swap after it is guided.
    void close();
    // The box has gone.
    void finish() { m_lesson = kLessonNone; }

    // While the first swap after a lesson is guided: the one swap accepted on this stage, as two cells.
    bool guidedSwap(int stageNo, int& x1, int& y1, int& x2, int& y2) const;
    // Is the first swap after a lesson still to be judged?
    bool isGuiding() const { return m_isGuiding; }
    // The guided swap was made, or the stage needs none.
    void endGuiding() { m_isGuiding = false; }

    // Puts the message label, the narrator and the (hidden, blinking) next arrow on the box.
    static void fillBox(engine::Node* box, float uiScale, engine::Ref* target, engine::SEL_MenuHandler handler);

private:
    kLesson m_lesson = kLessonNone;
    int m_step = -1;
    bool m_isGuiding = false;
};
