#pragma once
#include <cstdio>
#include <cstdlib>

// An invariant of a harness: a broken one is a finding (the fuzzer keeps the input).
#define FUZZ_CHECK(cond)                                                                                      \
    do {                                                                                                       \
        if (!(cond)) {                                                                                         \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (0)
