/* Stands in for a program that Setup starts: notes the moment it runs and
 * ends. The stamp is CLOCK_MONOTONIC, which every process on the machine
 * shares and which no clock adjustment moves, so it compares directly with
 * the moment the benchmark sent the click. Linked statically so that the
 * dynamic loader's work does not count against the launcher. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);

    const char* stamp = getenv("ZUK_BENCH_STAMP");
    if (stamp == NULL) return 2;

    /* Written aside and renamed, so the reader never sees half a number. */
    char partial[4096];
    if (snprintf(partial, sizeof partial, "%s.part", stamp) >= (int)sizeof partial) return 2;
    FILE* out = fopen(partial, "w");
    if (out == NULL) return 1;
    fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (fclose(out) != 0) return 1;
    return rename(partial, stamp) == 0 ? 0 : 1;
}
