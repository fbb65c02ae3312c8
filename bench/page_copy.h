// One page copy (Console::copyPage, 1024 x 768 bytes): the yardstick every drawing and
// present figure is given in. Each benchmark file registers it under its own name, so that
// a filtered run still measures a copy beside what it compares with it.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/console.h"

inline void pageCopies(benchmark::State& state) {
    Console con;
    con.setPages(2, 0);
    con.drawLine(0, 0, 1023, 767, 9);
    for (auto _ : state) {
        con.copyPage(2, 1);
        benchmark::DoNotOptimize(con.page(1));
        benchmark::ClobberMemory();
    }
}
