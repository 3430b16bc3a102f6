/* Fills a JNI function table with functions that abort, each naming its slot. */
#ifndef STUBJVM_UNEXPECTED_SLOTS_H
#define STUBJVM_UNEXPECTED_SLOTS_H
#include <stddef.h>

void fillWithUnexpectedSlots(void** slots, size_t count);
#endif
