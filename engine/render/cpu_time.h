// CPU time of the calling thread, in milliseconds: what drawing a frame costs the drawing thread,
// without its waits for the driver's rasteriser threads.
#pragma once

#include <time.h>

namespace engine {

inline double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

}  // namespace engine
