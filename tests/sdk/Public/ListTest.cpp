/*
 * Checks the linked list functions by comparing payload addresses, not the integers behind them.
 * Tests change a list and pass it to walk, which verifies head, tail and size while collecting the
 * payloads for comparison. The fixture owns one list per test and destroys it at the end.
 */
#include "Public/Pem_List.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks the list's invariants and returns its payloads in order.
std::vector<void*> walk(const Pem_List* list) {
    std::vector<void*> out;
    // Stays null for an empty list, so the comparison below also demands a null tail there.
    const Pem_ListNode* last = nullptr;
    for (const Pem_ListNode* n = list->head; n; n = n->next) {
        out.push_back(n->payload);
        last = n;
    }
    EXPECT_EQ(list->size, out.size());
    EXPECT_EQ(list->tail, last);
    if (out.empty()) {
        EXPECT_EQ(list->head, nullptr);
    }
    return out;
}

class ListTest : public ::testing::Test {
protected:
    // Also runs after a test that has already destroyed the list, so list_destroy must accept the
    // address of a null list pointer.
    void TearDown() override { list_destroy(&list, nullptr); }

    void fill(std::initializer_list<int*> payloads) {
        for (int* p : payloads) list_append_node(list, list_node_create(p));
    }

    Pem_List* list = list_create();
    int a = 1, b = 2, c = 3;
};

TEST_F(ListTest, AppendAndRemoveHeadKeepFifoOrder) {
    EXPECT_EQ(list_remove_head(&list), nullptr);
    EXPECT_EQ(list_size(list), 0u);

    fill({&a, &b, &c});
    EXPECT_EQ(walk(list), (std::vector<void*>{&a, &b, &c}));
    EXPECT_EQ(list_node_at(list, 2)->payload, &c);
    EXPECT_EQ(list_node_at(list, 3), nullptr);

    for (int* expected : {&a, &b, &c}) {
        // A removed node is unlinked, with next cleared, and belongs to the caller, who frees it
        // with list_node_free.
        Pem_ListNode* n = list_remove_head(&list);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->payload, expected);
        EXPECT_EQ(n->next, nullptr);
        list_node_free(n);
        walk(list);
    }
    EXPECT_EQ(list_remove_head(&list), nullptr);
}

// Removal matches by payload address and takes out every match: {a, b, a, a} without a leaves {b}.
// A payload that is not in the list changes nothing.
TEST_F(ListTest, RemoveNodeKeepsHeadTailAndSize) {
    struct Case {
        std::vector<int*> initial;
        int* removed;
        std::vector<int*> left;
    };
    const Case cases[] = {
        {{&a, &b, &c}, &b, {&a, &c}},
        {{&a, &b, &c}, &c, {&a, &b}},
        {{&a, &b, &c}, &a, {&b, &c}},
        {{&a, &b, &a, &a}, &a, {&b}},
        {{&a}, &a, {}},
        {{&a, &b}, &c, {&a, &b}},
    };
    for (const auto& tc : cases) {
        // Empties the list but keeps it usable, since the next line appends to it again.
        list_remove_all(&list, nullptr);
        for (int* p : tc.initial) list_append_node(list, list_node_create(p));
        list_remove_node(list, tc.removed);
        EXPECT_EQ(walk(list), std::vector<void*>(tc.left.begin(), tc.left.end()));
        // The list still appends correctly after the removal.
        list_append_node(list, list_node_create(&c));
        EXPECT_EQ(walk(list).back(), &c);
    }
}

// The result is the number of nodes moved, so 3 and 2 nodes give 2 and a first list of five. The
// second list is left empty but still has to be destroyed.
TEST_F(ListTest, ConcatMovesEveryNode) {
    struct Case {
        int first, second;
    };
    for (const Case tc : {Case{0, 2}, Case{3, 2}, Case{2, 0}, Case{0, 0}}) {
        Pem_List* first = list_create();
        Pem_List* second = list_create();
        // Sized once, before addresses are taken; growing it later would leave the payload
        // pointers dangling.
        std::vector<int> values(static_cast<size_t>(tc.first + tc.second));
        std::vector<void*> expected;
        for (int i = 0; i < tc.first + tc.second; ++i) {
            list_append_node(i < tc.first ? first : second, list_node_create(&values[i]));
            expected.push_back(&values[i]);
        }
        EXPECT_EQ(list_concat(first, second), static_cast<u32>(tc.second));
        EXPECT_EQ(walk(first), expected);
        EXPECT_TRUE(walk(second).empty());
        list_destroy(&first, nullptr);
        list_destroy(&second, nullptr);
    }
}

TEST_F(ListTest, CopiedPayloadIsPrivateAndCallbackSeesEveryNode) {
    int value = 42;
    list_append_node(list, list_node_create_ex(&value, sizeof value));
    value = 7;
    EXPECT_EQ(*static_cast<int*>(list->head->payload), 42);

    fill({&a, &b});
    // Static because a lambda with captures could not be passed as a plain function pointer. It is
    // reset by assignment, since a static is initialised only once per process.
    static int seen;
    seen = 0;
    list_destroy(&list, [](Pem_ListNode*) { ++seen; });
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(list, nullptr);
}

TEST(ListHelpers, KeyAndCopy) {
    int v = 5;
    Pem_ListKey* key = list_key_create(&v);
    EXPECT_EQ(key->key, 0u);
    EXPECT_EQ(key->value, &v);
    free(key);

    Pem_ListNode* n = list_node_create(&v);
    // One node serves as both ends of a list of size 1, and the test releases it only through
    // list_destroy.
    Pem_List* l = list_copy(1, n, n);
    EXPECT_EQ(list_size(l), 1u);
    list_destroy(&l, nullptr);
}

} // namespace
