#!/usr/bin/env bash
# Processor use of a reflview window with the bundled examples, measured and printed, never
# judged (the figures depend on the machine): idle on the start screen, idle in the main loop,
# while marker 1 is dragged to and fro (one pixel per move, 100 moves a second, by one driver
# process), and while the space bar steps through the points. Fails when the program cannot
# be driven, when the marker did not follow the drag, or when it does not end with 0. Both programs with the
# 32767-point stress sweep are measured by scripts/window-cpu.sh (test window.stress_cpu).
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb
ex="$WL_TMP/examples"
wl_examples "$ex"
hz=$(getconf CLK_TCK)

# cpu_over SECONDS: percent of one core the program used over that many seconds of idling.
cpu_over() {
    local t0 t1
    t0=$(wl_cpu_ticks)
    sleep "$1"
    t1=$(wl_cpu_ticks)
    awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$1" 'BEGIN{printf "%.1f", 100 * d / hz / s}'
}

wl_start_program reflview "$ex"
wl_move 10 10
sleep 1
echo "FIGURE idle start screen: $(cpu_over 10) % of a core over 10 s"
wl_move 520 24; sleep 0.3; xdotool click 1; sleep 1
wl_move 600 300; sleep 1
echo "FIGURE idle main loop: $(cpu_over 10) % of a core over 10 s"

# Marker 1 (at pixel 103) dragged one pixel per move, 100 moves a second for 10 s, by one
# driver process: 600 pixels to the right and 400 back, leaving it at pixel 303. The window
# must show the marker line there afterwards, and no longer where it started.
wl_shot before-drag || wl_die "no screenshot of the window"
read -r colour_r colour_g colour_b share < <(wl_column_colour before-drag 103 40 600)
[ "$share" -ge 50 ] || wl_die "marker 1 is not at pixel 103 before the drag"
read -r moves secs d x < <(wl_drag_paced 103 300 $(seq 104 703) $(seq 702 -1 303)) ||
    wl_die "the pointer could not be moved"
awk -v n="$moves" -v s="$secs" -v d="$d" -v hz="$hz" \
    'BEGIN{printf "FIGURE marker drag: %.1f %% of a core over %.1f s (%d moves, %.0f a second)\n", 100 * d / hz / s, s, n, n / s}'
sleep 0.5
wl_shot after-drag || wl_die "no screenshot of the window"
read -r r g b share < <(wl_column_colour after-drag 303 40 600)
[ "$r $g $b" = "$colour_r $colour_g $colour_b" ] && [ "$share" -ge 50 ] ||
    wl_fail "marker 1 is not at pixel 303 after the drag (see $WL_TMP/after-drag.png)"
read -r r g b share < <(wl_column_colour after-drag 103 40 600)
[ "$r $g $b" != "$colour_r $colour_g $colour_b" ] || [ "$share" -lt 50 ] ||
    wl_fail "marker 1 is still at pixel 103 after the drag (see $WL_TMP/after-drag.png)"

# Point stepping: the space bar starts it and stops it again.
wl_move 600 300; sleep 0.5
wl_focus
xdotool key space; sleep 0.5
echo "FIGURE point stepping: $(cpu_over 10) % of a core over 10 s"
xdotool key space; sleep 0.5

wl_focus
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] || wl_fail "Escape: exit code $WL_RC, not 0"

wl_finish
