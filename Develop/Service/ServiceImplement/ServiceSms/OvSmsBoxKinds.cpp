/*
 * Builds one table, on first use, from box number to the kinds of message in that box, and answers
 * lookups in it. The leaf boxes are written out, then each store's root is joined from its
 * children. Both public functions read that table through the range check in kindsOf.
 */
#include "OvSmsBoxKinds.h"

#include <array>

namespace {

QVector<SMS_EXTEND_TYPE> kinds(std::initializer_list<int> values)
{
    QVector<SMS_EXTEND_TYPE> out;
    for (int v : values)
        out << SMS_EXTEND_TYPE(v);
    return out;
}

using BoxTable = std::array<QVector<SMS_EXTEND_TYPE>, SMS_BOX_VALID_COUNT>;

BoxTable buildTable()
{
    BoxTable t;
    t[SMS_BOX_SIM_INBOX] = kinds({1, 2});
    t[SMS_BOX_SIM_OUTBOX] = kinds({3});
    t[SMS_BOX_SIM_DRAFT] = kinds({4});
    t[SMS_BOX_SIM_KIND5] = kinds({5});
    t[SMS_BOX_PC_INBOX] = kinds({1, 2});
    t[SMS_BOX_PC_OUTBOX] = kinds({3});
    t[SMS_BOX_PC_DRAFT] = kinds({4});
    t[SMS_BOX_PC_KIND5] = kinds({5});
    t[SMS_BOX_KIND6] = kinds({6});
    t[SMS_BOX_KIND7] = kinds({7});
    t[SMS_BOX_IMPORTANT] = kinds({17, 18, 19, 20, 21, 22});
    t[SMS_BOX_DUSTBIN] = kinds({33, 34, 35, 36, 37, 38, 49, 50, 51, 52, 53, 54});
    t[SMS_BOX_REPORT] = kinds({64});
    // A root is its children in box order; the report box is no child of the PC root.
    for (int box = SMS_BOX_SIM_INBOX; box <= SMS_BOX_SIM_KIND5; ++box)
        t[SMS_BOX_SIM] += t[box];
    // The root takes whatever boxes are numbered in this range, so renumbering the enum changes
    // what it holds.
    for (int box = SMS_BOX_PC_INBOX; box <= SMS_BOX_DUSTBIN; ++box)
        t[SMS_BOX_PC] += t[box];
    return t;
}

const BoxTable &table()
{
    static const BoxTable t = buildTable();
    return t;
}

} // namespace

const QVector<SMS_EXTEND_TYPE> &OvSmsBoxKinds::kindsOf(int box)
{
    // A lasting empty list, because the function returns a reference.
    static const QVector<SMS_EXTEND_TYPE> none;
    return box >= 0 && box < SMS_BOX_VALID_COUNT ? table()[size_t(box)] : none;
}

bool OvSmsBoxKinds::isShownKind(int kind, int location)
{
    const auto kind_ = SMS_EXTEND_TYPE(kind);
    if (location == LOCATION_SIM)
        return kindsOf(SMS_BOX_SIM).contains(kind_);
    // Kind 64 is not in the PC root, so without the second test a PC report would be refused.
    if (location == LOCATION_PC)
        return kindsOf(SMS_BOX_PC).contains(kind_) || kindsOf(SMS_BOX_REPORT).contains(kind_);
    return false;
}
