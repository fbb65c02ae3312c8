#!/usr/bin/env bash
# Processor use of a reflview window with the bundled examples, measured and printed, never
# judged (the figures depend on the machine): idle on the start screen, idle in the main loop,
# while marker 1 is dragged to and fro, and while the space bar steps through the points.
# Fails only when the program cannot be driven or does not end with 0. Both programs with the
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

# Marker 1 dragged across the plot and back for about 10 s.
wl_move 103 300; sleep 0.3
t0=$(wl_cpu_ticks); s0=$(date +%s.%N)
xdotool mousedown 1
for round in 1 2 3 4 5; do
    for x in $(seq 103 8 703) $(seq 703 -8 103); do xdotool mousemove --window "$WL_WID" "$x" 300; done
done
xdotool mouseup 1
t1=$(wl_cpu_ticks); s1=$(date +%s.%N)
awk -v d=$((t1 - t0)) -v hz="$hz" -v a="$s0" -v b="$s1" \
    'BEGIN{printf "FIGURE marker drag: %.1f %% of a core over %.1f s\n", 100 * d / hz / (b - a), b - a}'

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
