/* The stub's transcript: one line per event, appended to the file that
   TOVIR_STUB_TRANSCRIPT names. Narrow strings are written as hex bytes and
   Java strings as hex UTF-16 code units, so the test sees exactly what came in. */
#ifndef STUBJVM_TRANSCRIPT_H
#define STUBJVM_TRANSCRIPT_H
#include <stddef.h>

void transcriptLine(const char* text);
/* "<event> <hex of the bytes of text>" */
void transcriptBytes(const char* event, const char* text);
/* "<event> <index> <hex of each UTF-16 code unit, 4 digits each>" */
void transcriptUnits(const char* event, long index, const unsigned short* units, size_t count);
#endif
