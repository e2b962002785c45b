// The client sizes the paint and editor benchmarks run at: the window as it
// first opens, and maximised on 1920 x 1080 and 2560 x 1440 screens (the
// client area is smaller than the screen by the window frame and panels of
// the desktop, which vary; the whole screen is the worst case).
#pragma once

#include <benchmark/benchmark.h>

inline void ClientSizes(benchmark::internal::Benchmark* b)
{
    b->Args({1170, 770});
    b->Args({1920, 1080});
    b->Args({2560, 1440});
}
