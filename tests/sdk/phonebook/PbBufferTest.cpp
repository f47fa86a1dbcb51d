// The occupancy buffer: free-location search, reads, writes and deletes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// kB of this process's pages written by itself alone (copied from its parent's on write).
long privateDirtyKb()
{
    char text[4096] = {};
    const int fd = open("/proc/self/smaps_rollup", O_RDONLY);
    if (fd < 0) return -1;
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    const char* line = n > 0 ? std::strstr(text, "Private_Dirty:") : nullptr;
    return line == nullptr ? -1 : std::atol(line + std::strlen("Private_Dirty:"));
}

TEST(PbBuffer, AResetClearsTheRecordsInUseAndWritesNoOtherRecord)
{
    PBB_InitPbBuffer(1, 250, 250);
    const AT_PB_ITEM_T seven = record(7, "Seven");
    PBB_WritePB(&seven);
    // In a child the buffer's pages are its parent's until written: what the reset
    // writes shows as the child's own pages (a sanitizer's shadow too: hence the margin).
    // Clearing all 1,024 records wrote 700 KB.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const long before = privateDirtyKb();
        PBB_InitPbBuffer(1, 250, 250);
        const long after = privateDirtyKb();
        _exit(before >= 0 && after - before < 256 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reset wrote records that held nothing";

    PBB_InitPbBuffer(1, 250, 250);
    AT_PB_ITEM_T out = record(99, "untouched");
    EXPECT_EQ(PBB_ReadPB(7, &out), 0);
    EXPECT_EQ(PBB_GetFirstEmptyIndex(), 1);
    // The cleared location, written again, holds only its new record.
    const AT_PB_ITEM_T again = record(7, "B");
    PBB_WritePB(&again);
    EXPECT_EQ(PBB_ReadPB(7, &out), 1);
    EXPECT_STREQ(out.name, "B");
}

} // namespace
