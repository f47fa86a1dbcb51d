// The occupancy buffer: free-location search, reads, writes and deletes.
#include <gtest/gtest.h>

#include <cstring>

#include "services/PbBuffer.h"

namespace {

AT_PB_ITEM_T record(s32 index, const char* name)
{
    AT_PB_ITEM_T item{};
    item.index = index;
    std::strcpy(item.name, name);
    return item;
}

TEST(PbBuffer, FirstFreeLocationFollowsWritesAndDeletes)
{
    PBB_InitPbBuffer(1, 250, 250);
    EXPECT_EQ(PBB_GetMaxEntries(), 250);
    EXPECT_EQ(PBB_GetFirstEmptyIndex(), 1);
    const AT_PB_ITEM_T one = record(1, "A");
    const AT_PB_ITEM_T two = record(2, "B");
    PBB_WritePB(&one);
    PBB_WritePB(&two);
    EXPECT_EQ(PBB_GetFirstEmptyIndex(), 3);
    PBB_DeletePB(1);
    EXPECT_EQ(PBB_GetFirstEmptyIndex(), 1);
}

TEST(PbBuffer, FullRangeHasNoFreeLocationEvenWithFreeOnesOutside)
{
    PBB_InitPbBuffer(10, 12, 3);
    for (s32 i = 10; i <= 12; ++i) {
        const AT_PB_ITEM_T item = record(i, "x");
        PBB_WritePB(&item);
    }
    EXPECT_EQ(PBB_GetFirstEmptyIndex(), -1);
    PBB_InitPbBuffer(5, 4, 0);
    EXPECT_EQ(PBB_GetFirstEmptyIndex(), -1);
    // A range beyond the buffer ends at its last location.
    PBB_InitPbBuffer(1023, 5000, 1);
    EXPECT_EQ(PBB_GetFirstEmptyIndex(), 1023);
}

TEST(PbBuffer, ReadsCopyStoredRecordsAndLeaveFreeOnesUntouched)
{
    PBB_InitPbBuffer(1, 250, 250);
    const AT_PB_ITEM_T five = record(5, "Five");
    EXPECT_EQ(PBB_WritePB(&five), 1);
    AT_PB_ITEM_T out = record(99, "untouched");
    EXPECT_EQ(PBB_ReadPB(5, &out), 1);
    EXPECT_EQ(out.index, 5);
    EXPECT_STREQ(out.name, "Five");

    out = record(99, "untouched");
    EXPECT_EQ(PBB_ReadPB(6, &out), 0);
    EXPECT_STREQ(out.name, "untouched");
    // Locations outside the buffer are ignored, never stored or read.
    const AT_PB_ITEM_T outside = record(4096, "x");
    EXPECT_EQ(PBB_WritePB(&outside), 1);
    EXPECT_EQ(PBB_ReadPB(4096, &out), 0);
    EXPECT_EQ(PBB_ReadPB(-1, &out), 0);

    PBB_DeletePB(5);
    EXPECT_EQ(PBB_ReadPB(5, &out), 0);
    EXPECT_STREQ(out.name, "untouched");
}

} // namespace
