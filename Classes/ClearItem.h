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
    virtual int getItemNo() const { return m_itemNo; }
    virtual void setItemNo(int v) { m_itemNo = v; }
    virtual int getWorldNo() const { return m_worldNo; }
    virtual void setWorldNo(int v) { m_worldNo = v; }
    virtual int getAreaNo() const { return m_areaNo; }
    virtual void setAreaNo(int v) { m_areaNo = v; }
    // The stage that hands it out; 0 for a special item.
    virtual int getStageNo() const { return m_stageNo; }
    virtual void setStageNo(int v) { m_stageNo = v; }
    // 1 = an object picture, anything else = a pig picture; 0 for a special item.
    virtual int getKind() const { return m_kind; }
    virtual void setKind(int v) { m_kind = v; }
    // True for an area's special item, false for a stage's clear item.
    virtual bool getSpecial() const { return m_special; }
    virtual void setSpecial(bool v) { m_special = v; }
    virtual std::string getName() const { return m_name; }
    virtual void setName(std::string v) { m_name = std::move(v); }
    // The description, with its line breaks.
    virtual std::string getDetail() const { return m_detail; }
    virtual void setDetail(std::string v) { m_detail = std::move(v); }

private:
    int m_itemNo = 0;
    int m_worldNo = 0;
    int m_areaNo = 0;
    int m_stageNo = 0;
    int m_kind = 0;
    bool m_special = false;
    std::string m_name;
    std::string m_detail;
};
