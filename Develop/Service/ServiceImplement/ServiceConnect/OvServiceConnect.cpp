// Answers of the stand-in: nothing is available yet.
#include "OvServiceConnect.h"

int OvServiceConnect::readDefaultApn()
{
    return -1;
}
