// The four circuit symbols as lists of strokes at fixed pixel positions: a stroke is either a
// chain of solid lines or a run of single pixels.
#include "display/circuit_symbols.h"

#include <initializer_list>

#include "platform/console.h"

namespace {

struct Pt {
    int x, y;
};

// Joins each point to the one before it, so n points give n - 1 lines and a list of one or none
// draws nothing.
void chain(Console& con, int colour, std::initializer_list<Pt> pts) {
    const Pt* prev = nullptr;
    for (const Pt& p : pts) {
        if (prev) con.drawLine(prev->x, prev->y, p.x, p.y, colour);
        prev = &p;
    }
}

// dx shifts the columns only, which lets coil stamp one list at several places along a row.
void pixels(Console& con, int colour, std::initializer_list<Pt> pts, int dx = 0) {
    for (const Pt& p : pts) con.setPixel(p.x + dx, p.y, colour);
}

// One turn of a coil, drawn three times 5 pixels apart, then the coil's closing arc.
void coil(Console& con, int colour, std::initializer_list<Pt> turn,
          std::initializer_list<Pt> close) {
    // In the series L the turn spans columns 915 to 920, so the copies start at 915, 920 and 925,
    // and the last reaches column 930, where the closing arc begins.
    for (int dx : {0, 5, 10}) pixels(con, colour, turn, dx);
    pixels(con, colour, close);
}

}  // namespace

void drawSeriesCSymbol(Console& con) {
    const int c = con.textForeground();
    chain(con, c, {{910, 39}, {915, 39}});
    chain(con, c, {{915, 36}, {915, 42}});
    chain(con, c, {{917, 42}, {917, 36}});
    chain(con, c, {{917, 39}, {925, 39}});
    // The zigzag swings two rows either side of row 39 and returns to it at column 945, where the
    // last lead starts.
    chain(con, c, {{925, 39}, {927, 37}, {931, 41}, {935, 37}, {939, 41}, {943, 37}, {945, 39}});
    chain(con, c, {{945, 39}, {949, 39}});
}

void drawSeriesLSymbol(Console& con) {
    const int c = con.textForeground();
    chain(con, c, {{910, 39}, {914, 39}});
    coil(con, c,
         {{915, 38},
          {916, 37},
          {917, 37},
          {918, 38},
          {919, 39},
          {918, 40},
          {918, 41},
          {919, 42},
          {920, 41},
          {920, 40},
          {919, 39}},
         {{930, 38}, {931, 37}, {932, 37}, {933, 38}});
    chain(con, c, {{934, 39}, {940, 39}});
    chain(con, c, {{940, 39}, {942, 37}, {946, 41}, {950, 37}, {954, 41}, {958, 37}, {960, 39}});
    chain(con, c, {{960, 39}, {964, 39}});
}

void drawParallelCSymbol(Console& con) {
    const int c = con.textForeground();
    chain(con, c, {{910, 39}, {914, 39}});
    chain(con, c, {{914, 36}, {914, 42}});
    // Lower branch: row 42 from the left rail at column 914 to the right one at 942, broken at
    // column 928 between the plates.
    chain(con, c, {{914, 42}, {927, 42}});
    chain(con, c, {{927, 39}, {927, 45}});
    chain(con, c, {{929, 45}, {929, 39}});
    chain(con, c, {{929, 42}, {942, 42}});
    chain(con, c, {{942, 42}, {942, 36}});
    // Upper branch, traced right to left between the same rails.
    chain(con, c,
          {{942, 36},
           {938, 36},
           {936, 34},
           {934, 36},
           {932, 38},
           {928, 34},
           {924, 38},
           {920, 34},
           {918, 36},
           {914, 36}});
    chain(con, c, {{943, 39}, {947, 39}});
}

void drawParallelLSymbol(Console& con) {
    const int c = con.textForeground();
    chain(con, c, {{910, 39}, {914, 39}});
    chain(con, c, {{914, 36}, {914, 42}});
    chain(con, c, {{914, 42}, {918, 42}});
    // The same turn and arc as in the series L, moved 4 columns right and 3 rows down onto row 42.
    coil(con, c,
         {{919, 41},
          {920, 40},
          {921, 40},
          {922, 41},
          {923, 42},
          {922, 43},
          {922, 44},
          {923, 45},
          {924, 44},
          {924, 43},
          {923, 42}},
         {{934, 41}, {935, 40}, {936, 40}, {937, 41}});
    chain(con, c, {{938, 42}, {942, 42}});
    chain(con, c, {{942, 42}, {942, 36}});
    chain(con, c, {{942, 39}, {946, 39}});
    chain(con, c, {{942, 36}, {938, 36}});
    // Fills the diagonal step between (938, 36) and (936, 34), which no chain here covers; (919,
    // 35) does the same at the other end.
    pixels(con, c, {{937, 35}});
    chain(con, c, {{936, 34}, {932, 38}, {928, 34}, {924, 38}, {920, 34}});
    pixels(con, c, {{919, 35}});
    chain(con, c, {{918, 36}, {914, 36}});
}
