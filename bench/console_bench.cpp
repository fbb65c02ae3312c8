// Console speed: one page copy, the yardstick the other drawing benchmarks compare with,
// and the common drawing operations of a full redraw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/page_copy.h"
#include "platform/console.h"
#include "platform/screen_text.h"

static void BM_CopyPage(benchmark::State& state) {
    pageCopies(state);
}
BENCHMARK(BM_CopyPage);

static void BM_FillScreen(benchmark::State& state) {
    Console con;
    for (auto _ : state) {
        con.fillBox(0, 0, 1023, 767, 3);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillScreen);

// A screen full of text: 48 rows of 128 characters.
static void BM_FullTextScreen(benchmark::State& state) {
    Console con;
    const std::string row(128, 'M');
    for (auto _ : state) {
        for (int r = 1; r <= 48; ++r) {
            con.moveTextCursor(r, 1);
            con.printText(row);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullTextScreen);

// A smooth curve over the 800 pixels of the graph, one line piece per pixel column.
static void BM_CurveLines(benchmark::State& state) {
    Console con;
    std::vector<double> ys(801);
    for (int i = 0; i <= 800; ++i) ys[i] = 350 + 300 * std::sin(i / 40.0);
    for (auto _ : state) {
        for (int i = 0; i < 800; ++i) con.drawLine(3 + i, ys[i], 4 + i, ys[i + 1], 14);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CurveLines);

static void BM_ClippedHugeLine(benchmark::State& state) {
    Console con;
    for (auto _ : state) {
        con.drawLine(-1e9, -1e9, 1e9, 1e9, 5);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClippedHugeLine);

static void BM_ScreenLines(benchmark::State& state) {
    Console con;
    const std::string row(128, 'M');
    for (int r = 1; r <= 48; r += 2) {
        con.moveTextCursor(r, 1);
        con.printText(row);
    }
    for (auto _ : state) benchmark::DoNotOptimize(screenLines(con, 0));
}
BENCHMARK(BM_ScreenLines);
