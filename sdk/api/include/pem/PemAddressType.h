#ifndef PEM_ADDRESS_TYPE_H
#define PEM_ADDRESS_TYPE_H

/* The type of address that goes to the modem with a dialling number (phonebook
 * entries, call forwarding): 145 for an international number, written with a
 * leading '+', 129 for every other. */
#include "pem/PemTypes.h"

#define PEM_TYPE_OF_ADDRESS_NATIONAL 129
#define PEM_TYPE_OF_ADDRESS_INTERNATIONAL 145

static inline s32 PemTypeOfAddress(const char* number)
{
    return number != 0 && number[0] == '+' ? PEM_TYPE_OF_ADDRESS_INTERNATIONAL : PEM_TYPE_OF_ADDRESS_NATIONAL;
}

#endif
