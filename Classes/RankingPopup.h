// The ranking popup of the stage under "stage_no": the top 100 or the 50 around the player, and the player's own entry.
// One class for the story map and the puzzle; only the button tags (and the puzzle's smaller scale) differ. The list
// drawing is shared with the ranking browser.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/Translation.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class ScrollView;
} // namespace engine
class RankingInfo;

class RankingPopup {
public:
    // Button tags of the popup in one scene, and the scene's extra shrink of the scale (the puzzle's 1.1).
    struct Tags {
        int close;
        int my50;
        int top100;
        int menu;
        float shrink = 1.0f;
    };
    static constexpr Tags kStoryMapTags{10, 52, 51, 50, 1.0f};
    static constexpr Tags kPuzzleTags{72, 85, 84, 83, 1.1f};

    // Node tags inside the popup's frame, for tests and scripts.
    static constexpr int kTagFrame = 1;
    static constexpr int kTagTitle = 2;
    static constexpr int kTagOwnEntry = 3;
    static constexpr int kTagScroll = 4;
    static constexpr int kTagBlocker = 5;

    // The two texts a list shows instead of rows.
    static constexpr const char* kTransportFailed = trMark("通信失败了。\n请在信号良好的地方\n试试。");
    static constexpr const char* kMaintenance = trMark("维护中。\n请稍作等待。");
    static constexpr const char* kNoRecords = trMark("还没有记录哦。");

    // Builds the popup on parent, slides it in and requests the lists; onClose runs once, after the close button
    // has taken the popup away. Answers the popup's modal layer, or null when it could not be built.
    static engine::Node* show(engine::Node* parent, const Tags& tags, std::function<void()> onClose);

    // How one list draws its rows: the left edges of rank, bracket, score box (160 wide) and name, in design
    // units, and what the name keeps free at the list's right edge.
    struct ListStyle {
        float scale = 1;
        const char* scoreFormat = trMark("%7d】"); // translated where it is used
        float fontSize = 25;
        float rankLeft = 50;
        float bracketLeft = 130;
        float scoreLeft = 110;
        float nameLeft = 270;
        float rightMargin = 30;
    };
    // Replaces the scroll view's content with one row per entry (the player's own in red) and scrolls to the top.
    static void showRows(engine::ScrollView* view, const std::vector<engine::RefPtr<RankingInfo>>& rows,
                         const ListStyle& style, int myUno);
    // Replaces the scroll view's content with a message centred in it.
    static void showMessage(engine::ScrollView* view, const std::string& message, float scale);
    // Shrinks a node to at most that width (never enlarges it).
    static void fitWidth(engine::Node* node, float width);
    // Where the my-50 / top-100 button stands on a list frame: at its bottom right corner, below the list.
    static engine::Point togglePosition(const engine::Size& frame, const engine::Size& button, float listBottom,
                                        float rightMargin);
    // The height of the band under a list that holds the my-50 / top-100 button inside the frame.
    static float toggleBand(float scale);
    // The own-entry text of one row: "%2d" rank, "位【", score, "】".
    static std::string ownEntryLine(const RankingInfo& row);
};
