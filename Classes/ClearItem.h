// A keepsake of the collection book: a stage's clear item or an area's special item.
#pragma once

#include <string>

#include "engine/Ref.h"

class ClearItem : public engine::Ref {
public:
    // A blank record.
    static engine::RefPtr<ClearItem> create();

    ~ClearItem() override;

    // The item number in its catalogue.
    virtual int getItemNo() const { return itemNo_; }
    virtual void setItemNo(int v) { itemNo_ = v; }
    virtual int getWorldNo() const { return worldNo_; }
    virtual void setWorldNo(int v) { worldNo_ = v; }
    virtual int getAreaNo() const { return areaNo_; }
    virtual void setAreaNo(int v) { areaNo_ = v; }
    // The stage that hands it out; 0 for a special item.
    virtual int getStageNo() const { return stageNo_; }
    virtual void setStageNo(int v) { stageNo_ = v; }
    // 1 = an object picture, anything else = a pig picture; 0 for a special item.
    virtual int getKind() const { return kind_; }
    virtual void setKind(int v) { kind_ = v; }
    // True for an area's special item, false for a stage's clear item.
    virtual bool getSpecial() const { return special_; }
    virtual void setSpecial(bool v) { special_ = v; }
    virtual std::string getName() const { return name_; }
    virtual void setName(std::string v) { name_ = std::move(v); }
    // The description, with its line breaks.
    virtual std::string getDetail() const { return detail_; }
    virtual void setDetail(std::string v) { detail_ = std::move(v); }

private:
    int itemNo_ = 0;
    int worldNo_ = 0;
    int areaNo_ = 0;
    int stageNo_ = 0;
    int kind_ = 0;
    bool special_ = false;
    std::string name_;
    std::string detail_;
};
