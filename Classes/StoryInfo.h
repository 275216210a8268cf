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
    virtual int getNo() const { return m_no; }
    virtual void setNo(int v) { m_no = v; }
    virtual int getWorldNo() const { return m_worldNo; }
    virtual void setWorldNo(int v) { m_worldNo = v; }
    virtual int getAreaNo() const { return m_areaNo; }
    virtual void setAreaNo(int v) { m_areaNo = v; }
    virtual int getStageNo() const { return m_stageNo; }
    virtual void setStageNo(int v) { m_stageNo = v; }
    // True for a story told before its stage.
    virtual bool getStart() const { return m_start; }
    virtual void setStart(bool v) { m_start = v; }
    // 1 = the character stands right of the centre, anything else = left of it.
    virtual int getPos() const { return m_pos; }
    virtual void setPos(int v) { m_pos = v; }
    // Horizontal shift of the character, in design units.
    virtual int getMarginX() const { return m_marginX; }
    virtual void setMarginX(int v) { m_marginX = v; }
    // Vertical shift of the character, in points.
    virtual int getMarginY() const { return m_marginY; }
    virtual void setMarginY(int v) { m_marginY = v; }
    // 0 speak, 1 enter from the right, 2 enter from the left, 3 leave to the right, 4 leave to the left.
    virtual int getMoveType() const { return m_moveType; }
    virtual void setMoveType(int v) { m_moveType = v; }
    // Whether the next line follows at once, without a tap.
    virtual bool getNextTogether() const { return m_nextTogether; }
    virtual void setNextTogether(bool v) { m_nextTogether = v; }
    // Whether the message names a speech-bubble picture.
    virtual bool getFukidashi() const { return m_fukidashi; }
    virtual void setFukidashi(bool v) { m_fukidashi = v; }
    // The sprite frame of the character for this line.
    virtual std::string getImageFile() const { return m_imageFile; }
    virtual void setImageFile(std::string v) { m_imageFile = std::move(v); }
    // Which character (1 to 19).
    virtual int getTag() const { return m_tag; }
    virtual void setTag(int v) { m_tag = v; }
    // The speaker's name shown before the message.
    virtual std::string getName() const { return m_name; }
    virtual void setName(std::string v) { m_name = std::move(v); }
    // The text, with its line breaks, or the bubble's picture name.
    virtual std::string getMessage() const { return m_message; }
    virtual void setMessage(std::string v) { m_message = std::move(v); }
    virtual bool getShow() const { return m_show; }
    virtual void setShow(bool v) { m_show = v; }

private:
    int m_no = 0;
    int m_worldNo = 0;
    int m_areaNo = 0;
    int m_stageNo = 0;
    bool m_start = false;
    int m_pos = 0;
    int m_marginX = 0;
    int m_marginY = 0;
    int m_moveType = 0;
    bool m_nextTogether = false;
    bool m_fukidashi = false;
    std::string m_imageFile;
    int m_tag = 0;
    std::string m_name;
    std::string m_message;
    bool m_show = false;
};
