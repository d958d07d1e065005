/*
 * Takes the second field of /proc/self/statm, resident pages, and scales it: 1000 pages of 4096
 * bytes give 4000 KiB.
 */
#include "engine/platform/ProcessStats.h"

#include <unistd.h>

#include <cstdio>

namespace engine {

long ProcessStats::ResidentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace engine
