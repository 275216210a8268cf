// One line of a story script: who stands where, how they move, and what they say or show in a bubble.
#pragma once

#include <string>

#include "engine/Ref.h"

class StoryInfo : public engine::Ref {
public:
    // A blank line.
    static engine::RefPtr<StoryInfo> create();

    ~StoryInfo() override;

    // The line number in the script table.
    virtual int getNo() const { return no_; }
    virtual void setNo(int v) { no_ = v; }
    virtual int getWorldNo() const { return worldNo_; }
    virtual void setWorldNo(int v) { worldNo_ = v; }
    virtual int getAreaNo() const { return areaNo_; }
    virtual void setAreaNo(int v) { areaNo_ = v; }
    virtual int getStageNo() const { return stageNo_; }
    virtual void setStageNo(int v) { stageNo_ = v; }
    // True for a story told before its stage.
    virtual bool getStart() const { return start_; }
    virtual void setStart(bool v) { start_ = v; }
    // 1 = the character stands right of the centre, anything else = left of it.
    virtual int getPos() const { return pos_; }
    virtual void setPos(int v) { pos_ = v; }
    // Horizontal shift of the character, in design units.
    virtual int getMarginX() const { return marginX_; }
    virtual void setMarginX(int v) { marginX_ = v; }
    // Vertical shift of the character, in points.
    virtual int getMarginY() const { return marginY_; }
    virtual void setMarginY(int v) { marginY_ = v; }
    // 0 speak, 1 enter from the right, 2 enter from the left, 3 leave to the right, 4 leave to the left.
    virtual int getMoveType() const { return moveType_; }
    virtual void setMoveType(int v) { moveType_ = v; }
    // Whether the next line follows at once, without a tap.
    virtual bool getNextTogether() const { return nextTogether_; }
    virtual void setNextTogether(bool v) { nextTogether_ = v; }
    // Whether the message names a speech-bubble picture.
    virtual bool getFukidashi() const { return fukidashi_; }
    virtual void setFukidashi(bool v) { fukidashi_ = v; }
    // The sprite frame of the character for this line.
    virtual std::string getImageFile() const { return imageFile_; }
    virtual void setImageFile(std::string v) { imageFile_ = std::move(v); }
    // Which character (1 to 19).
    virtual int getTag() const { return tag_; }
    virtual void setTag(int v) { tag_ = v; }
    // The speaker's name shown before the message.
    virtual std::string getName() const { return name_; }
    virtual void setName(std::string v) { name_ = std::move(v); }
    // The text, with its line breaks, or the bubble's picture name.
    virtual std::string getMessage() const { return message_; }
    virtual void setMessage(std::string v) { message_ = std::move(v); }
    virtual bool getShow() const { return show_; }
    virtual void setShow(bool v) { show_ = v; }

private:
    int no_ = 0;
    int worldNo_ = 0;
    int areaNo_ = 0;
    int stageNo_ = 0;
    bool start_ = false;
    int pos_ = 0;
    int marginX_ = 0;
    int marginY_ = 0;
    int moveType_ = 0;
    bool nextTogether_ = false;
    bool fukidashi_ = false;
    std::string imageFile_;
    int tag_ = 0;
    std::string name_;
    std::string message_;
    bool show_ = false;
};
