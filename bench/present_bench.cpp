// Cost of showing a page: the presenter's conversion of the visible page into the window's
// 32-bit pixels (not the display server's transfer), beside one Console::copyPage and a plain
// per-pixel palette lookup measured in the same run, so the figures read in page copies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/page_copy.h"
#include "platform/console.h"
#include "platform/present.h"

namespace {

constexpr int kW = Console::kWidth;
constexpr int kH = Console::kHeight;

void setPalette(Console& con) {
    const int rgb[17][3] = {
        {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {0, 0, 0},     {0, 0, 0},
        {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {0, 0, 0},
        {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}, {40, 40, 40}};
    for (int i = 0; i < 17; ++i) con.setPaletteEntry(i, rgb[i][0], rgb[i][1], rgb[i][2]);
}

// A screen like the graph screen: frame and grid, two curves, a text panel.
void drawGraphScreen(Console& con) {
    con.setPages(0, 0);
    con.clearScreen();
    con.drawBox(3, 3, 803, 693, 7);
    for (int i = 1; i < 10; ++i) {
        con.drawLine(3 + 80 * i, 4, 3 + 80 * i, 692, 8);
        con.drawLine(4, 3 + 69 * i, 802, 3 + 69 * i, 8);
    }
    double px = 3, py1 = 348, py2 = 348;
    for (int x = 4; x <= 803; ++x) {
        const double y1 = 348 + 300 * std::sin(x / 90.0), y2 = 348 + 200 * std::cos(x / 45.0);
        con.drawLine(px, py1, x, y1, 14);
        con.drawLine(px, py2, x, y2, 3);
        px = x;
        py1 = y1;
        py2 = y2;
    }
    con.setTextColour(15, 0);
    for (int r = 1; r <= 40; ++r) {
        con.moveTextCursor(r, 102);
        char line[32];
        std::snprintf(line, sizeof line, "row %2d  %12.3f", r, r * 123.456);
        con.printText(line);
    }
    for (int r = 44; r <= 47; ++r) {
        con.moveTextCursor(r, 2);
        con.printText("marker 1:   100.000 MHz   12.345 dB   -45.6 deg");
    }
}

// The same screen with the two markers at offsets m1, m2 and their readout.
void drawMarkers(Console& con, int m1, int m2) {
    con.drawLine(3 + m1, 4, 3 + m1, 692, 12);
    con.drawLine(3 + m2, 4, 3 + m2, 692, 10);
    con.setTextColour(15, 0);
    con.moveTextCursor(44, 12);
    con.printNumber("####.###", m1 * 1.25);
    con.moveTextCursor(45, 12);
    con.printNumber("####.###", m2 * 1.25);
}

struct Screens {
    Console con;
    uint32_t palette[256];
    std::vector<uint8_t> a, b, noise;
    Screens() {
        setPalette(con);
        Presenter::paletteOf(con, palette);
        drawGraphScreen(con);
        con.copyPage(0, 2);
        drawMarkers(con, 100, 200);
        a.assign(con.page(0), con.page(0) + Console::kPageBytes);
        con.copyPage(2, 0);
        drawMarkers(con, 103, 198);
        b.assign(con.page(0), con.page(0) + Console::kPageBytes);
        noise.resize(Console::kPageBytes);
        std::mt19937 rng(7);
        for (auto& v : noise) v = static_cast<uint8_t>(rng());
    }
};

Screens& screens() {
    static Screens s;
    return s;
}

void BM_PresentBaseline_CopyPage(benchmark::State& state) {
    pageCopies(state);
}
BENCHMARK(BM_PresentBaseline_CopyPage);

// The plain way: one table lookup per pixel.
void BM_PresentBaseline_PlainLookup(benchmark::State& state) {
    Screens& s = screens();
    const std::vector<uint8_t>& page = state.range(0) ? s.noise : s.a;
    std::vector<uint32_t> out(Console::kPageBytes);
    for (auto _ : state) {
        for (int i = 0; i < Console::kPageBytes; ++i) out[i] = s.palette[page[i]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentBaseline_PlainLookup)->Arg(0)->Arg(1)->ArgNames({"noise"});

// Everything converted: the first present, or after a palette change.
void BM_PresentFull(benchmark::State& state) {
    Screens& s = screens();
    const std::vector<uint8_t>& page = state.range(0) ? s.noise : s.a;
    Presenter p;
    for (auto _ : state) {
        p.invalidate();
        benchmark::DoNotOptimize(p.update(page.data(), s.palette));
    }
}
BENCHMARK(BM_PresentFull)->Arg(0)->Arg(1)->ArgNames({"noise"});

// Every pixel of the page changed since the last present.
void BM_PresentAllChanged(benchmark::State& state) {
    Screens& s = screens();
    std::vector<uint8_t> inverse(s.noise);
    for (auto& v : inverse) v = static_cast<uint8_t>(~v);
    Presenter p;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(p.update(flip ? s.noise.data() : inverse.data(), s.palette));
    }
}
BENCHMARK(BM_PresentAllChanged);

// A marker drag step: two marker lines moved by a few pixels and two readout numbers.
void BM_PresentMarkerDrag(benchmark::State& state) {
    Screens& s = screens();
    Presenter p;
    p.update(s.a.data(), s.palette);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(p.update(flip ? s.b.data() : s.a.data(), s.palette));
    }
}
BENCHMARK(BM_PresentMarkerDrag);

// Nothing changed (the window device does not even call it then; the floor of a present).
void BM_PresentUnchanged(benchmark::State& state) {
    Screens& s = screens();
    Presenter p;
    p.update(s.a.data(), s.palette);
    for (auto _ : state) benchmark::DoNotOptimize(p.update(s.a.data(), s.palette));
}
BENCHMARK(BM_PresentUnchanged);

}  // namespace
