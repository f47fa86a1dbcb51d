// SCList: a doubly linked list of caller-owned data pointers. Nodes belong to
// the list; a null list or node is tolerated everywhere.
#include "pem/Wapcore.h"

#include <cstdlib>

namespace {

// Links node between prev and next (either may be null: the head or the end).
void insertNode(SCList* list, SCListNode* node, SCListNode* prev, SCListNode* next)
{
    // The count is not touched here, so fnSCList_Move can relink a node that is already counted.
    node->prev = prev;
    node->next = next;
    if (prev)
        prev->next = node;
    else
        list->head = node;
    if (next)
        next->prev = node;
    else
        list->tail = node;
}

// Links a fresh node holding data between prev and next.
SCListNode* linkBetween(SCList* list, SCListNode* prev, SCListNode* next, void* data)
{
    auto* node = static_cast<SCListNode*>(fnSC_Malloc_Local(sizeof(SCListNode)));
    if (!node)
        return nullptr;
    node->data = data;
    insertNode(list, node, prev, next);
    ++list->count;
    return node;
}

// Compares addresses without reading through node, so a pointer that is not in the list is simply
// not found. The cost is a walk from the head.
bool contains(const SCList* list, const SCListNode* node)
{
    for (SCListNode* n = list->head; n; n = n->next)
        if (n == node)
            return true;
    return false;
}

// Clears the node's own links, so a caller that wants its neighbour must fetch it first. The count
// is left to the caller.
void unlink(SCList* list, SCListNode* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        list->head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        list->tail = node->prev;
    node->prev = node->next = nullptr;
}

} // namespace

extern "C" {

// Forgets the nodes without freeing them; a list in use is emptied with fnSCList_Clear instead.
void fnSCList_Init(SCList* list)
{
    if (list)
        *list = SCList{};
}

// Null data is refused, as in the other adding calls, so that a null from fnSCList_RemoveFront can
// stand for an empty list.
SCListNode* fnSCList_AddFront(SCList* list, void* data)
{
    return list && data ? linkBetween(list, nullptr, list->head, data) : nullptr;
}

SCListNode* fnSCList_AddTail(SCList* list, void* data)
{
    return list && data ? linkBetween(list, list->tail, nullptr, data) : nullptr;
}

// Node must belong to this list: that is not checked here, and a node of another list would leave
// both heads, tails and counts inconsistent.
SCListNode* fnSCList_AddBefore(SCList* list, SCListNode* node, void* data)
{
    return list && node && data ? linkBetween(list, node->prev, node, data) : nullptr;
}

SCListNode* fnSCList_AddAfter(SCList* list, SCListNode* node, void* data)
{
    return list && node && data ? linkBetween(list, node, node->next, data) : nullptr;
}

// Frees the node but not its data, which stays with the caller. A node that is not in the list is
// ignored.
void fnSCList_Remove(SCList* list, SCListNode* node)
{
    if (!list || !node || !contains(list, node))
        return;
    unlink(list, node);
    --list->count;
    std::free(node);
}

void* fnSCList_RemoveFront(SCList* list)
{
    if (!list || !list->head)
        return nullptr;
    // Taken out first, because the removal frees the node that holds it.
    void* data = list->head->data;
    fnSCList_Remove(list, list->head);
    return data;
}

// Slower than removing the front: the membership check in fnSCList_Remove walks the whole list to
// reach the tail.
void* fnSCList_RemoveTail(SCList* list)
{
    if (!list || !list->tail)
        return nullptr;
    void* data = list->tail->data;
    fnSCList_Remove(list, list->tail);
    return data;
}

int fnSCList_Delete_ByNum(SCList* list, s32 index, SCListRelease release)
{
    SCListNode* node = fnSCList_Find_ByNum(list, index);
    if (!node)
        return 0;
    // Release runs while the node is still linked and gets the address of its data field, so it
    // can free the data and null the pointer. It must not remove this node itself.
    if (release)
        release(&node->data);
    fnSCList_Remove(list, node);
    return 1;
}

void fnSCList_Clear(SCList* list, SCListRelease release)
{
    while (list && list->head) {
        // The node is gone before release runs, so release sees a list without it and gets the
        // address of a local copy of the pointer.
        void* data = fnSCList_RemoveFront(list);
        if (release && data)
            release(&data);
    }
}

void fnSCList_Clear_ByType(SCList* list, SCListReleaseArg release, void* argument)
{
    while (list && list->head) {
        void* data = fnSCList_RemoveFront(list);
        if (release && data)
            release(&data, argument);
    }
}

void fnSCList_Free(SCHttpHead** record)
{
    fnSCStack_Http_Head_FreeNode(record);
}

// Matches the pointer itself, not what it points to; fnSCList_CompareFind compares contents.
SCListNode* fnSCList_Find(SCList* list, const void* data)
{
    for (SCListNode* n = list ? list->head : nullptr; n; n = n->next)
        if (n->data == data)
            return n;
    return nullptr;
}

SCListNode* fnSCList_CompareFind(SCList* list, const void* key, SCListCompare compare)
{
    if (!compare)
        return nullptr;
    // The key is the first argument of compare and the stored data the second; the first node that
    // gives 0 wins.
    for (SCListNode* n = list ? list->head : nullptr; n; n = n->next)
        if (compare(key, n->data) == 0)
            return n;
    return nullptr;
}

SCListNode* fnSCList_Find_ByNum(SCList* list, s32 index)
{
    if (!list || index < 0 || index >= list->count)
        return nullptr;
    SCListNode* n = list->head;
    // Index counts from 0, so 2 takes two steps from the head.
    while (n && index--)
        n = n->next;
    return n;
}

SCListNode* fnSCList_BeginIter(SCList* list) { return list ? list->head : nullptr; }
// The last node itself, not a position past it: a forward loop ends when fnSCList_NextIter gives
// null, or it would skip the last item.
SCListNode* fnSCList_EndIter(SCList* list) { return list ? list->tail : nullptr; }
SCListNode* fnSCList_NextIter(SCListNode* node) { return node ? node->next : nullptr; }
SCListNode* fnSCList_PrevIter(SCListNode* node) { return node ? node->prev : nullptr; }
void* fnSCList_GetData(SCListNode* node) { return node ? node->data : nullptr; }
int fnSCList_IsValid(SCListNode* node) { return node ? 1 : 0; }
int fnSCList_IsEmpty(SCList* list) { return !list || list->count == 0 ? 1 : 0; }
s32 fnSCList_GetCount(SCList* list) { return list ? list->count : -1; }

// Only the data changes places. A node pointer held elsewhere keeps its position but now leads to
// the other data.
void fnSCList_Swap(SCListNode* a, SCListNode* b)
{
    if (!a || !b || a == b)
        return;
    void* t = a->data;
    a->data = b->data;
    b->data = t;
}

void fnSCList_Reverse(SCList* list)
{
    if (!list)
        return;
    // Each node's links are exchanged in the body, so the old next is found in prev when the loop
    // advances.
    for (SCListNode* n = list->head; n; n = n->prev) {
        SCListNode* t = n->next;
        n->next = n->prev;
        n->prev = t;
    }
    SCListNode* t = list->head;
    list->head = list->tail;
    list->tail = t;
}

// Puts node in front of before, or at the end when before is null.
void fnSCList_Move(SCList* list, SCListNode* node, SCListNode* before)
{
    // Nothing to do when node already stands there; this also covers the tail with a null before,
    // as both sides are null.
    if (!list || !node || list->count < 2 || node == before || node->next == before)
        return;
    if (!contains(list, node) || (before && !contains(list, before)))
        return;
    unlink(list, node);
    // The neighbours are read after the unlink, when they no longer name node. Moving A to the end
    // of A, B, C leaves B, C with tail C, then gives B, C, A.
    insertNode(list, node, before ? before->prev : list->tail, before);
}

// Everything before i is already in order, and its item sinks towards the head while its
// predecessor compares greater: 3, 1, 2 becomes 1, 3, 2, then 1, 2, 3. Time can grow with the
// square of the count. Returns the same list, or null when an argument is null.
SCList* fnSCList_Sort(SCList* list, SCListCompare compare)
{
    if (!list || !compare)
        return nullptr;
    // Insertion sort by exchanging data: stable, and the nodes keep their places.
    for (SCListNode* i = list->head ? list->head->next : nullptr; i; i = i->next)
        for (SCListNode* j = i; j->prev && compare(j->prev->data, j->data) > 0; j = j->prev)
            fnSCList_Swap(j->prev, j);
    return list;
}

} // extern "C"
