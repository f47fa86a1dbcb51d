#pragma once
// The base of every row: the integer primary key, -1 until the row is stored.

class OvDbItemBase {
public:
    OvDbItemBase() = default;
    virtual ~OvDbItemBase() = default;
    OvDbItemBase(const OvDbItemBase &) = default;
    OvDbItemBase &operator=(const OvDbItemBase &) = default;

    virtual void Clear() { m_ID = -1; }

    int getID() const { return m_ID; }
    void setID(int id) { m_ID = id; }

    // Rows are equal when they are stored under the same ID; a row not yet
    // stored equals nothing, not even itself.
    bool operator==(const OvDbItemBase &other) const { return m_ID != -1 && m_ID == other.m_ID; }

protected:
    int m_ID = -1;
};
