#pragma once
// Singly linked list used by every SDK queue. No locking: each queue guards its
// list with its own mutex. The list never frees payloads, only nodes (and the
// private copies made by list_node_create_ex).
#include <stddef.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

typedef struct Pem_ListNode {
    struct Pem_ListNode* next;
    void* payload;
    u8 ownsPayload; // payload is a private copy freed with the node
} Pem_ListNode;

typedef struct Pem_List {
    u32 size;
    Pem_ListNode* head;
    Pem_ListNode* tail;
} Pem_List;

// Pair made by list_key_create: {0, value}.
typedef struct Pem_ListKey {
    u32 key;
    void* value;
} Pem_ListKey;

typedef void (*Pem_ListNodeFn)(Pem_ListNode* node);

Pem_List* list_create(void);
Pem_ListNode* list_node_create(void* payload);
// Node owning a copy of size bytes of payload; NULL when memory is short.
Pem_ListNode* list_node_create_ex(const void* payload, size_t size);
Pem_List* list_append_node(Pem_List* list, Pem_ListNode* node);
// Detaches the head (next cleared); the caller frees it with list_node_free.
Pem_ListNode* list_remove_head(Pem_List** list);
// Removes and frees every node whose payload pointer equals payload.
void list_remove_node(Pem_List* list, const void* payload);
// Removes every node; fn (when given) sees each node before it is freed.
void list_remove_all(Pem_List** list, Pem_ListNodeFn fn);
// list_remove_all, then frees the header and sets *list to NULL.
void list_destroy(Pem_List** list, Pem_ListNodeFn fn);
u32 list_size(const Pem_List* list);
// Node at a zero-based index; NULL when the index is out of range.
Pem_ListNode* list_node_at(const Pem_List* list, u32 index);
// Moves all nodes of second to the end of first; returns how many moved.
u32 list_concat(Pem_List* first, Pem_List* second);
Pem_ListKey* list_key_create(void* value);
Pem_List* list_copy(u32 size, Pem_ListNode* head, Pem_ListNode* tail);
// Frees a node detached with list_remove_head (and its private copy).
void list_node_free(Pem_ListNode* node);

PEM_END_C
