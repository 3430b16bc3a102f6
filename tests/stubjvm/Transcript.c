#include "Transcript.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void append(const char* line) {
    const char* path = getenv("TOVIR_STUB_TRANSCRIPT");
    if (!path || !*path) return;
    FILE* file = fopen(path, "ab");
    if (!file) return;
    fputs(line, file);
    fputc('\n', file);
    fclose(file);
}

void transcriptLine(const char* text) { append(text); }

void transcriptBytes(const char* event, const char* text) {
    size_t length = strlen(text);
    char* line = malloc(strlen(event) + 2 + 2 * length);
    if (!line) abort();
    char* out = line + sprintf(line, "%s ", event);
    for (size_t i = 0; i < length; ++i) out += sprintf(out, "%02x", (unsigned char)text[i]);
    append(line);
    free(line);
}

void transcriptUnits(const char* event, long index, const unsigned short* units, size_t count) {
    char* line = malloc(strlen(event) + 32 + 4 * count);
    if (!line) abort();
    char* out = line + sprintf(line, "%s %ld ", event, index);
    for (size_t i = 0; i < count; ++i) out += sprintf(out, "%04x", units[i]);
    append(line);
    free(line);
}
