// The stack's own runtime: buffers, the splitter, lists, strings and number texts.
#include "pem/Wapcore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frees through the stack's own function, also when a failed ASSERT leaves the test early.
struct BufferDeleter {
    void operator()(SCMemBuffer* b) const { fnSC_MemBuffer_Free(b); }
};
using Buffer = std::unique_ptr<SCMemBuffer, BufferDeleter>;

// Takes ownership of a string the stack allocated: copies it, frees it, and turns null into
// "<null>" so that a missing result differs from an empty one.
std::string take(char* s)
{
    std::string out = s ? s : "<null>";
    fnSC_Free(&s);
    return out;
}

TEST(WapMemBuffer, GrowsGeometricallyAndKeepsATerminator)
{
    Buffer b(fnSC_MemBuffer_New(2048));
    std::string data(3000, 'a');
    EXPECT_EQ(fnSC_MemBuffer_Write(b.get(), data.data(), 3000), 3000);
    // 3000 bytes do not fit in 2048, so the capacity doubles once to 4096.
    EXPECT_EQ(b->capacity, 4096);
    EXPECT_EQ(b->length, 3000);
    EXPECT_EQ(b->data[3000], 0);
    EXPECT_EQ(b->total, 3000);
    // Many small writes double the room a few times, never grow it by the write.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(fnSC_MemBuffer_Write(b.get(), data.data(), 97), 97);
    EXPECT_EQ(b->length, 3000 + 97000);
    // 100000 bytes need more than 65536, so 4096 has doubled five times: 4096 * 32 = 131072.
    EXPECT_EQ(b->capacity, 131072);
    EXPECT_EQ(b->data[b->length], 0);
}

TEST(WapMemBuffer, ReadingMovesThePositionAndWritesMoveOnlyWhatIsPaidFor)
{
    Buffer b(fnSC_MemBuffer_New(8));
    fnSC_MemBuffer_Write(b.get(), "abcdef", 6);
    char out[16] = {};
    EXPECT_EQ(fnSC_MemBuffer_Read(b.get(), out, 2), 2);
    // Four of the six bytes are left, so asking for 10 gives 4. An empty buffer then gives 0 and a
    // negative size -1.
    EXPECT_EQ(fnSC_MemBuffer_Read(b.get(), out, 10), 4);
    EXPECT_EQ(std::string(out, 4), "cdef");
    EXPECT_EQ(fnSC_MemBuffer_Read(b.get(), out, 10), 0);
    EXPECT_EQ(fnSC_MemBuffer_Read(b.get(), out, -1), -1);
    fnSC_MemBuffer_unRead(b.get(), 7); // more than was read: nothing
    EXPECT_EQ(b->readPos, 6);
    // Steps back from 6 to 3, so "def" is unread again.
    fnSC_MemBuffer_unRead(b.get(), 3);
    fnSC_MemBuffer_Write(b.get(), "gh", 2); // fits at the end: nothing moves
    EXPECT_EQ(b->readPos, 3);
    EXPECT_STREQ(b->data + b->readPos, "defgh");
    // 8 + 3 = 11 bytes exceed the capacity of 8. Only 3 bytes are read against 5 unread, so
    // nothing is moved; the capacity doubles and readPos stays.
    fnSC_MemBuffer_Write(b.get(), "ijk", 3); // less read than unread: it grows
    EXPECT_EQ(b->readPos, 3);
    EXPECT_EQ(b->capacity, 16);
    EXPECT_EQ(fnSC_MemBuffer_Read(b.get(), out, 5), 5);
    // 11 + 6 = 17 bytes exceed 16, but now 8 are read and 3 unread. Moving those 3 makes room, 3 +
    // 6 = 9, without growing.
    fnSC_MemBuffer_Write(b.get(), "lmnopq", 6); // the unread "ijk" moves to the front
    EXPECT_EQ(b->readPos, 0);
    EXPECT_EQ(b->capacity, 16);
    EXPECT_STREQ(b->data, "ijklmnopq");
    // 6 + 2 + 3 + 6 bytes were written; reading, unreading and moving do not change the total.
    EXPECT_EQ(b->total, 17);
    fnSC_MemBufer_ClearContent(b.get());
    EXPECT_EQ(b->length + b->readPos + b->total, 0);
}

TEST(WapMemBuffer, ReadBySubstrTakesOnlyCompleteLines)
{
    Buffer b(fnSC_MemBuffer_New(64));
    fnSC_MemBuffer_Write(b.get(), "HTTP/1.0 200 OK\r\nDate", 21);
    EXPECT_EQ(take(fnSC_MemBuffer_ReadBySubstr(b.get(), "\r\n")), "HTTP/1.0 200 OK");
    // "Date" has no separator yet, so the answer is null and readPos stays at 17, just after the
    // first line and its "\r\n". The same call succeeds once the rest has arrived.
    EXPECT_EQ(take(fnSC_MemBuffer_ReadBySubstr(b.get(), "\r\n")), "<null>");
    EXPECT_EQ(b->readPos, 17);
    // A separator at the very end of what was written counts.
    fnSC_MemBuffer_Write(b.get(), "\r\n", 2);
    EXPECT_EQ(take(fnSC_MemBuffer_ReadBySubstr(b.get(), "\r\n")), "Date");
}

TEST(WapMemBuffer, PrintfAndItemsAppend)
{
    Buffer b(fnSC_MemBuffer_New(4));
    // The result is the number of characters appended, and the buffer grows from 4 to take them.
    EXPECT_EQ(fnSC_MemBuffer_Printf(b.get(), "%s:%d", "port", 8080), 9);
    fnSC_MemBuffer_WriteItem(b.get(), " Host: ", "h");
    // An item without a name writes nothing, not even the line end that the item before it got.
    fnSC_MemBuffer_WriteItem(b.get(), nullptr, "x");
    EXPECT_STREQ(b->data, "port:8080 Host: h\r\n");
}

TEST(WapStrings, SplitSkipAndPrefix)
{
    s32 pos = 0;
    // pos is both input and output: the search starts there and leaves it on the separator found,
    // here the ':' at 4. A caller has to step over it before the next call.
    EXPECT_EQ(take(fnSCStack_StrArraySplit("host:8080/x", ":/?", &pos)), "host");
    EXPECT_EQ(pos, 4);
    // 11 is the length of the text. At the end the answer is an empty string and pos stays,
    // whereas a null text gives null.
    pos = 11;
    EXPECT_EQ(take(fnSCStack_StrArraySplit("host:8080/x", ":/?", &pos)), "");
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(fnSCStack_StrArraySplit(nullptr, ":", &pos), nullptr);

    const char* t = "  \tx";
    EXPECT_EQ(fnSCStack_StrArraySkip(t, " \t"), t + 3);
    // When every character is skipped, the result points at the terminator and is not null.
    EXPECT_EQ(fnSCStack_StrArraySkip("   ", " ") [0], 0);
    EXPECT_EQ(fnSCStack_StrArraySkip(t, ""), t);

    // Only as many characters as the second text has are compared, ignoring case, so a header line
    // matches its name. A first text shorter than that does not match.
    EXPECT_EQ(fnSCStack_StrCMPI("content-length: 12", "Content-Length:"), 0);
    EXPECT_EQ(fnSCStack_StrCMPI("Content", "Content-Length:"), 1);
    EXPECT_EQ(fnSCStack_StrCMPI(nullptr, "x"), 1);
    EXPECT_EQ(fnSCStack_StrCMPI(nullptr, nullptr), 0);
}

TEST(WapStrings, BoundedCopiesStayInsideTheirAreas)
{
    // The source is shorter than the area: nothing past its terminator is read.
    char d[16];
    std::memset(d, 'z', sizeof d);
    const char* shortSource = "ab";
    EXPECT_EQ(fnSC_STRLCPY(d, shortSource, sizeof d), 0);
    EXPECT_STREQ(d, "ab");
    // The size includes the terminator: 4 leaves room for "abc". A cut copy still answers 0,
    // unlike the cut append below.
    EXPECT_EQ(fnSC_STRLCPY(d, "abcdefgh", 4), 0);
    EXPECT_STREQ(d, "abc");

    char area[8] = "ab";
    // A guard byte just outside the 7 bytes the append is told of. Six characters and the
    // terminator fit, so "ab" gains "cdef" and the '#' has to survive.
    area[7] = '#';
    EXPECT_EQ(fnSC_STRLCAT(area, "cdefghijk", 7), -1); // cut, not overflowed
    EXPECT_STREQ(area, "abcdef");
    EXPECT_EQ(area[7], '#');
    char room[8] = "ab";
    EXPECT_EQ(fnSC_STRLCAT(room, "cd", sizeof room), 0);
    EXPECT_STREQ(room, "abcd");

    EXPECT_EQ(fnSC_STRNCMP("abcx", "abcy", 3), 0);
    EXPECT_LT(fnSC_STRNCMP("abcx", "abcy", 4), 0);
    EXPECT_EQ(fnSC_STRNCMP(nullptr, "a", 1), -1);
}

TEST(WapStrings, MemstrFindsAMatchThatEndsTheRange)
{
    const char mem[] = "xxABCyAB";
    // "ABC" takes up bytes 2 to 4, so a range of 5 just holds it and a range of 4 does not.
    EXPECT_EQ(fnSC_MEMSTR(mem, "ABC", 5), mem + 2);
    EXPECT_EQ(fnSC_MEMSTR(mem, "AB", 8), mem + 2);
    EXPECT_EQ(fnSC_MEMSTR(mem + 5, "AB", 3), mem + 6);
    EXPECT_EQ(fnSC_MEMSTR(mem, "ABC", 4), nullptr);
    EXPECT_EQ(fnSC_MEMSTR(nullptr, "A", 3), nullptr);
}

TEST(WapStrings, CaseFoldingCompares)
{
    // The calls run while the table is being filled, so a failure can only name the case by its
    // index. The expected results are exactly -1, 0 or 1, not differences between bytes.
    struct Case {
        int got, want;
    } cases[] = {
        {fnSC_STRICMP("Host", "hOST"), 0},
        {fnSC_STRICMP("Host", "Hosts"), -1},
        {fnSC_STRICMP(nullptr, "a"), -1},
        {fnSC_STRNICMP("ab", "abc", 3), -1},
        {fnSC_STRNICMP("abc", "ab", 3), 1},
        {fnSC_STRNICMP("ABc", "abd", 3), -1},
        {fnSC_STRNICMP("ABd", "abc", 2), 0},
        {fnSCRTL_stricmp("B", "a"), 1},
        {fnSCRTL_stricmp(nullptr, "a"), -1},
        {fnSCRTL_stricmp("a", nullptr), 1},
        {fnSCRTL_strnicmp("abX", "ABy", 2), 0},
        {fnSCRTL_strnicmp("x", "y", 0), 0},
        {fnSC_STRBEGINS("Location: x", "Location"), 1},
        {fnSC_STRBEGINS("Loc", "Location"), 0},
        {fnSC_STRBEGINS("abc", ""), 1},
        {fnSC_ATOI("  -42x"), -42},
        {fnSC_ATOI(nullptr), 0},
        {static_cast<int>(fnSC_STRLEN(nullptr)), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    const char* h = "text/HTML; x";
    // The result points into the searched text itself, so it must not be freed.
    EXPECT_EQ(fnSC_STRISTR(h, "html"), h + 5);
    EXPECT_EQ(fnSC_STRISTR(h, "xml"), nullptr);
    EXPECT_EQ(take(fnSC_MEMSTRCOPY(nullptr)), "");
}

TEST(WapNumbers, IntegerAndFloatTexts)
{
    struct Case {
        // Only radix 10 writes a sign; radix 16 shows -5 as its unsigned 32-bit pattern. The
        // lowest s32 is covered because its negation does not fit in an s32.
        s32 value, radix;
        const char* text;
    } ints[] = {{255, 16, "ff"}, {-5, 10, "-5"}, {-5, 16, "fffffffb"}, {0, 2, "0"}, {-2147483647 - 1, 10, "-2147483648"},
                {35, 36, "z"}};
    char text[40];
    for (const auto& c : ints)
        EXPECT_STREQ(fnSCRTL_itoa(c.value, text, c.radix), c.text) << c.value << " radix " << c.radix;

    struct FloatCase {
        // At least one decimal is kept and at most four. 1.03125 is exact in binary, so rounding
        // halves up would show as 1.0313. For -0.5 the whole part is 0 and cannot carry the sign.
        double value;
        const char* text;
    } floats[] = {{3.0, "3.0"}, {2.5, "2.5"}, {1.0625, "1.0625"}, {1.03125, "1.0312"}, {-2.25, "-2.25"}, {-0.5, "-0.5"},
                  {2147483646.5, "2147483646.5"}, {123456789.125, "123456789.12"}};
    for (const auto& c : floats)
        EXPECT_STREQ(fnSCRTL_ftoa(c.value, text, 10), c.text) << c.value;
}

TEST(WapNumbers, BoundedFormatting)
{
    char text[8];
    EXPECT_EQ(fnSCRTL_snprintf(text, sizeof text, "%d-%s", 12, "ab"), 5);
    EXPECT_STREQ(text, "12-ab");
    // A cut text answers the size of the area, not the 10 characters it would have needed as C's
    // snprintf does. Seven characters and the terminator are stored.
    EXPECT_EQ(fnSCRTL_snprintf(text, sizeof text, "%s", "0123456789"), static_cast<s32>(sizeof text));
    EXPECT_STREQ(text, "0123456");
    // With no area at all the result is the full length, 3 + 5, so a caller can measure first.
    EXPECT_EQ(fnSCRTL_snprintf(nullptr, 0, "%s%05d", "abc", 7), 8);
    EXPECT_EQ(fnSCRTL_snprintf(text, sizeof text, "%x|%c", 255, 'q'), 4);
    EXPECT_STREQ(text, "ff|q");
}

// Lists hold int pointers; the helper reads them back in order.
std::vector<int> values(SCList* l)
{
    std::vector<int> out;
    for (SCListNode* n = fnSCList_BeginIter(l); fnSCList_IsValid(n); n = fnSCList_NextIter(n))
        out.push_back(*static_cast<int*>(fnSCList_GetData(n)));
    // The walk from the tail inserts at the front, giving the same order as the walk from the
    // head. Each call thus checks both link directions and the count after a change.
    std::vector<int> back;
    for (SCListNode* n = fnSCList_EndIter(l); n; n = fnSCList_PrevIter(n))
        back.insert(back.begin(), *static_cast<int*>(fnSCList_GetData(n)));
    EXPECT_EQ(out, back) << "links disagree";
    EXPECT_EQ(static_cast<size_t>(fnSCList_GetCount(l)), out.size());
    return out;
}

int compareInts(const void* a, const void* b)
{
    // The difference cannot overflow for the values 0 to 5 used here; ints far apart would need
    // real comparisons.
    return *static_cast<const int*>(a) - *static_cast<const int*>(b);
}

TEST(WapList, AddRemoveMoveSortAndReverse)
{
    // Each value equals its index, so the expected lists can be read as indexes into v.
    int v[6] = {0, 1, 2, 3, 4, 5};
    SCList l;
    fnSCList_Init(&l);
    SCListNode* n2 = fnSCList_AddTail(&l, &v[2]);
    fnSCList_AddFront(&l, &v[1]);
    fnSCList_AddAfter(&l, n2, &v[4]);
    SCListNode* n3 = fnSCList_AddBefore(&l, fnSCList_Find(&l, &v[4]), &v[3]);
    // Null data is refused and adds no node, as the next check shows.
    EXPECT_EQ(fnSCList_AddTail(&l, nullptr), nullptr);
    EXPECT_EQ(values(&l), (std::vector<int>{1, 2, 3, 4}));

    // Move relinks the node in front of the given one, or at the end for null. n3 stays valid and
    // is used again for the next move.
    fnSCList_Move(&l, n3, fnSCList_BeginIter(&l)); // to the head
    EXPECT_EQ(values(&l), (std::vector<int>{3, 1, 2, 4}));
    fnSCList_Move(&l, n3, nullptr); // to the end
    EXPECT_EQ(values(&l), (std::vector<int>{1, 2, 4, 3}));
    fnSCList_Sort(&l, compareInts);
    EXPECT_EQ(values(&l), (std::vector<int>{1, 2, 3, 4}));
    fnSCList_Reverse(&l);
    EXPECT_EQ(values(&l), (std::vector<int>{4, 3, 2, 1}));

    EXPECT_EQ(*static_cast<int*>(fnSCList_RemoveFront(&l)), 4);
    EXPECT_EQ(*static_cast<int*>(fnSCList_RemoveTail(&l)), 1);
    SCListNode stranger{};
    fnSCList_Remove(&l, &stranger); // not in the list: ignored
    EXPECT_EQ(values(&l), (std::vector<int>{3, 2}));
    // Positions count from 0, so with two nodes left, 2 is already past the end.
    EXPECT_EQ(fnSCList_Find_ByNum(&l, 2), nullptr);
    EXPECT_EQ(fnSCList_CompareFind(&l, &v[2], compareInts), fnSCList_EndIter(&l));

    // Static, so that the lambdas need no capture and convert to plain function pointers. One
    // release comes from deleting position 0 and one from clearing the single node left.
    static int released = 0;
    EXPECT_EQ(fnSCList_Delete_ByNum(&l, 5, nullptr), 0);
    EXPECT_EQ(fnSCList_Delete_ByNum(&l, 0, [](void**) { ++released; }), 1);
    fnSCList_Clear(&l, [](void**) { ++released; });
    EXPECT_EQ(released, 2);
    EXPECT_EQ(fnSCList_IsEmpty(&l), 1);
    EXPECT_EQ(fnSCList_RemoveFront(&l), nullptr);
}

TEST(WapList, MissingListsAreTolerated)
{
    // -1 tells a missing list from an empty one, while IsEmpty answers 1 for both.
    EXPECT_EQ(fnSCList_GetCount(nullptr), -1);
    EXPECT_EQ(fnSCList_IsEmpty(nullptr), 1);
    EXPECT_EQ(fnSCList_Sort(nullptr, compareInts), nullptr);
    int x = 0;
    EXPECT_EQ(fnSCList_AddFront(nullptr, &x), nullptr);
    fnSCList_Reverse(nullptr);
    fnSCList_Clear(nullptr, nullptr);
}

} // namespace
