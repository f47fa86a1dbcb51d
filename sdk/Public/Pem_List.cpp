/*
 * Keeps a chain of nodes behind a header with head, tail and size, so appending and joining lists
 * need no walk. Nodes enter at the tail and leave at the head; clearing a list repeats that head
 * removal until nothing is left. Every change must keep the three fields in step: an empty list
 * has two null pointers and size 0.
 */
#include "Public/Pem_List.h"

#include <cstdlib>
#include <cstring>

Pem_List* list_create(void) {
    return static_cast<Pem_List*>(std::calloc(1, sizeof(Pem_List)));
}

Pem_ListNode* list_node_create(void* payload) {
    auto* node = static_cast<Pem_ListNode*>(std::calloc(1, sizeof(Pem_ListNode)));
    if (node) node->payload = payload;
    return node;
}

Pem_ListNode* list_node_create_ex(const void* payload, size_t size) {
    // Size 0 still allocates a byte, since malloc(0) may return null and would look like a
    // failure.
    void* copy = std::malloc(size ? size : 1);
    if (!copy) return nullptr;
    if (payload && size) std::memcpy(copy, payload, size);
    Pem_ListNode* node = list_node_create(copy);
    if (!node) {
        std::free(copy);
        return nullptr;
    }
    // Nodes from list_node_create keep 0 here, which leaves their payload to the caller.
    node->ownsPayload = 1;
    return node;
}

void list_node_free(Pem_ListNode* node) {
    if (!node) return;
    if (node->ownsPayload) std::free(node->payload);
    std::free(node);
}

Pem_List* list_append_node(Pem_List* list, Pem_ListNode* node) {
    if (!list || !node) return list;
    // The node becomes the tail, so an old link must not survive.
    node->next = nullptr;
    if (list->tail) {
        list->tail->next = node;
    } else {
        list->head = node;
    }
    list->tail = node;
    ++list->size;
    return list;
}

Pem_ListNode* list_remove_head(Pem_List** list) {
    if (!list || !*list || !(*list)->head) return nullptr;
    Pem_List* l = *list;
    Pem_ListNode* node = l->head;
    l->head = node->next;
    // Otherwise the next append would link to a node that has already left.
    if (!l->head) l->tail = nullptr;
    node->next = nullptr;
    --l->size;
    return node;
}

void list_remove_node(Pem_List* list, const void* payload) {
    if (!list) return;
    Pem_ListNode* prev = nullptr;
    Pem_ListNode* node = list->head;
    while (node) {
        Pem_ListNode* next = node->next;
        if (node->payload == payload) {
            if (prev) {
                prev->next = next;
            } else {
                list->head = next;
            }
            // Removing B from A, B moves tail back to A; removing a sole node makes it null.
            if (list->tail == node) list->tail = prev;
            --list->size;
            list_node_free(node);
        } else {
            prev = node;
        }
        node = next;
    }
}

void list_remove_all(Pem_List** list, Pem_ListNodeFn fn) {
    while (Pem_ListNode* node = list_remove_head(list)) {
        // fn must not free the node itself, which is freed next.
        if (fn) fn(node);
        list_node_free(node);
    }
}

void list_destroy(Pem_List** list, Pem_ListNodeFn fn) {
    if (!list || !*list) return;
    list_remove_all(list, fn);
    std::free(*list);
    *list = nullptr;
}

u32 list_size(const Pem_List* list) {
    return list ? list->size : 0;
}

Pem_ListNode* list_node_at(const Pem_List* list, u32 index) {
    if (!list || index >= list->size) return nullptr;
    Pem_ListNode* node = list->head;
    while (node && index--) node = node->next;
    return node;
}

u32 list_concat(Pem_List* first, Pem_List* second) {
    // Joining a list to itself would close the chain into a ring.
    if (!first || !second || first == second || !second->head) return 0;
    const u32 moved = second->size;
    if (first->tail) {
        first->tail->next = second->head;
    } else {
        first->head = second->head;
    }
    first->tail = second->tail;
    first->size += moved;
    // Leaves each moved node with one owner; second's header stays allocated and reusable.
    second->head = second->tail = nullptr;
    second->size = 0;
    return moved;
}

Pem_ListKey* list_key_create(void* value) {
    auto* key = static_cast<Pem_ListKey*>(std::calloc(1, sizeof(Pem_ListKey)));
    if (key) key->value = value;
    return key;
}

// Copies only the header: the nodes are shared with whoever held them, so just one of the headers
// may free them.
Pem_List* list_copy(u32 size, Pem_ListNode* head, Pem_ListNode* tail) {
    Pem_List* list = list_create();
    if (list) {
        list->size = size;
        list->head = head;
        list->tail = tail;
    }
    return list;
}
