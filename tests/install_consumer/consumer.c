/* A host of the installed library in plain C: a call for no person (a name that begins with a
   space) comes back 0, stored through the last argument, with the block untouched. */
#include <stdio.h>
#include <string.h>

#include "veldalibd.h"

int main(void) {
    unsigned char block[VELDA_BLOCK_MIN_SIZE];
    unsigned char before[VELDA_BLOCK_MIN_SIZE];
    int16_t table[VELDA_LUNAR_TABLE_WORDS];
    const char name[VELDA_TEXT_SIZE + 1] = "               ";
    const char first[VELDA_TEXT_SIZE + 1] = "               ";
    const char lng = 'E', lat = 'N';
    int32_t result = -1;
    int16_t code;

    memset(block, 0x5A, sizeof block);
    memcpy(before, block, sizeof block);
    memset(table, 0, sizeof table);
    code = VorpaneChin_M1B_DLL(block, table, 42, name, first, &lng, &lat, 1, &result);
    if (code != VELDA_OK || result != VELDA_OK || memcmp(block, before, sizeof block) != 0) {
        fprintf(stderr, "no-person call: code %d, result %ld\n", code, (long)result);
        return 1;
    }
    puts("the installed library answers");
    return 0;
}
