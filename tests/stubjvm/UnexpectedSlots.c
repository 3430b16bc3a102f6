#include "UnexpectedSlots.h"

#include <jni.h>
#include <stdio.h>
#include <stdlib.h>

static void unexpectedCall(int slot) {
    fprintf(stderr, "stubjvm: the launcher called JNI slot %d, which it must not use\n", slot);
    fflush(stderr);
    abort();
}

/* 256 distinct functions, so the message names the slot; they never return, so a
   callee-cleans convention with the wrong argument count does no harm. */
#define SLOT(n) \
    static void JNICALL slot##n(void) { unexpectedCall(0x##n); }
#define SLOTS16(h) \
    SLOT(h##0) SLOT(h##1) SLOT(h##2) SLOT(h##3) SLOT(h##4) SLOT(h##5) SLOT(h##6) SLOT(h##7) \
    SLOT(h##8) SLOT(h##9) SLOT(h##a) SLOT(h##b) SLOT(h##c) SLOT(h##d) SLOT(h##e) SLOT(h##f)
SLOTS16(0) SLOTS16(1) SLOTS16(2) SLOTS16(3) SLOTS16(4) SLOTS16(5) SLOTS16(6) SLOTS16(7)
SLOTS16(8) SLOTS16(9) SLOTS16(a) SLOTS16(b) SLOTS16(c) SLOTS16(d) SLOTS16(e) SLOTS16(f)

#define NAME(n) slot##n,
#define NAMES16(h) \
    NAME(h##0) NAME(h##1) NAME(h##2) NAME(h##3) NAME(h##4) NAME(h##5) NAME(h##6) NAME(h##7) \
    NAME(h##8) NAME(h##9) NAME(h##a) NAME(h##b) NAME(h##c) NAME(h##d) NAME(h##e) NAME(h##f)
typedef void(JNICALL* Slot)(void);
static const Slot slots[256] = {NAMES16(0) NAMES16(1) NAMES16(2) NAMES16(3) NAMES16(4) NAMES16(5) NAMES16(6)
                                    NAMES16(7) NAMES16(8) NAMES16(9) NAMES16(a) NAMES16(b) NAMES16(c) NAMES16(d)
                                        NAMES16(e) NAMES16(f)};

void fillWithUnexpectedSlots(void** table, size_t count) {
    if (count > 256) abort();
    for (size_t i = 0; i < count; ++i) table[i] = (void*)slots[i];
}
