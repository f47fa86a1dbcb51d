#pragma once
// One stock portrait: the path of its picture and its set, "boy" or "girl".
#include "OvDbItemBase.h"

#include <QString>

class OvDefaultHeadPortrait : public OvDbItemBase {
public:
    OvDefaultHeadPortrait() = default;
    OvDefaultHeadPortrait(int id, QString headPortraitURL, QString boyOrGirl)
        : m_HeadPortraitURL(std::move(headPortraitURL)), m_BoyOrGirl(std::move(boyOrGirl))
    {
        setID(id);
    }

    QString getHeadPortraitURL() const { return m_HeadPortraitURL; }
    QString getBoyOrGirl() const { return m_BoyOrGirl; }
    void setHeadPortraitURL(QString value) { m_HeadPortraitURL = std::move(value); }
    void setBoyOrGirl(QString value) { m_BoyOrGirl = std::move(value); }

private:
    QString m_HeadPortraitURL;
    QString m_BoyOrGirl;
};
