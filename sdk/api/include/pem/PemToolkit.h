#ifndef PEM_TOOLKIT_H
#define PEM_TOOLKIT_H

/* SIM toolkit records: a proactive command's text, its input request and the
   menus, in both command families. */
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_STK_TEXT_SIZE 512
#define AT_STK_MENU_ITEMS 20
#define AT_STK_ITEM_TEXT_SIZE 48

/* A text with one number (display text, notice text, get key). */
typedef struct _AT_STK_TEXT_PARA_T {
    char text[AT_STK_TEXT_SIZE];
    s32 value;
} _AT_STK_TEXT_PARA_T;

/* A get-input request: the prompt and three numbers. */
typedef struct _AT_STK_INPUT_PARA_T {
    char text[AT_STK_TEXT_SIZE];
    s32 value1;
    s32 value2;
    s32 value3;
} _AT_STK_INPUT_PARA_T;

typedef struct _AT_STK_MENU_ITEM_T {
    u32 itemId;
    char itemText[AT_STK_ITEM_TEXT_SIZE];
} _AT_STK_MENU_ITEM_T;

/* A main menu or select-item menu: title and at most 20 items in answer order. */
typedef struct _AT_STK_MENU_LIST_PARA_T {
    char title[AT_STK_TEXT_SIZE];
    u32 itemCount;
    _AT_STK_MENU_ITEM_T items[AT_STK_MENU_ITEMS];
} _AT_STK_MENU_LIST_PARA_T;

typedef struct _AT_STK_ICERA_MENU_ITEM_T {
    s32 itemId;
    s32 itemValue2;
    s32 itemValue3;
    s32 itemValue4;
    char itemText[AT_STK_ITEM_TEXT_SIZE];
} _AT_STK_ICERA_MENU_ITEM_T;

/* The main menu of the star-command family, passed on whole. */
typedef struct _AT_STK_ICERA_MENU_T {
    s32 header1;
    s32 header2;
    s32 header3;
    char title[AT_STK_TEXT_SIZE];
    s32 header4;
    s32 header6;
    s32 header7;
    _AT_STK_ICERA_MENU_ITEM_T items[AT_STK_MENU_ITEMS];
} _AT_STK_ICERA_MENU_T;

/* Terminal response parameters of the star-command family. */
typedef struct _AT_STK_TR_PARA_T {
    s32 value;
    char text[AT_STK_TEXT_SIZE];
    s32 itemId;
} _AT_STK_TR_PARA_T;

#ifdef __cplusplus
static_assert(sizeof(_AT_STK_TEXT_PARA_T) == 516, "_AT_STK_TEXT_PARA_T layout");
static_assert(sizeof(_AT_STK_INPUT_PARA_T) == 524, "_AT_STK_INPUT_PARA_T layout");
static_assert(sizeof(_AT_STK_MENU_LIST_PARA_T) == 516 + 20 * 52, "_AT_STK_MENU_LIST_PARA_T layout");
static_assert(sizeof(_AT_STK_ICERA_MENU_T) == 536 + 20 * 64, "_AT_STK_ICERA_MENU_T layout");
#endif

PEM_END_C

#endif
