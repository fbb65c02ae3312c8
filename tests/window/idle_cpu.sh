#!/usr/bin/env bash
# Processor use of a reflview window, measured and printed, never judged (the figures depend
# on the machine): idle on the start screen, idle in the main loop, while marker 1 is dragged
# to and fro, and while the space bar steps through the points; then transview with the
# 32767-point stress sweep (every phase turning half a circle per point): idle, and marker 1
# dragged one pixel at a time, the pointer moved 100 times a second; and the resident memory of
# each program with that sweep loaded. Fails only when a program cannot be driven or does not
# end with 0.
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

# memory PROG: the resident memory of the program now, and its peak.
memory() {
    awk -v p="$1" '/VmRSS/{r = $2} /VmHWM/{h = $2}
        END{printf "FIGURE resident memory of %s, 32767-point stress sweep loaded: %.1f MB (peak %.1f MB)\n", p, r / 1024, h / 1024}' \
        "/proc/$WL_PID/status"
}

# The programs with the stress sweep, alone in its folder, picked on the start screen.
stress="$WL_TMP/stress"
mkdir -p "$stress"
if [ -x "$WL_BUILD/sweepgen" ] && "$WL_BUILD/sweepgen" stress 32767 "$stress/stress.s2p"; then
    wl_start_program transview "$stress"
    wl_move 520 24; sleep 0.3; xdotool click 1; sleep 1.5
    wl_move 600 300; sleep 1
    echo "FIGURE idle main loop, transview, 32767-point stress sweep: $(cpu_over 10) % of a core over 10 s"
    # Marker 1 caught at its line, then dragged one pixel per move, 100 moves a second, across
    # the graph and back twice: 2400 moves in one xdotool run.
    wl_move 103 300; sleep 0.3
    xdotool mousedown 1; sleep 0.2
    moves=()
    for round in 1 2; do
        for x in $(seq 104 703) $(seq 702 -1 103); do
            moves+=(mousemove --window "$WL_WID" "$x" 300 sleep 0.01)
        done
    done
    t0=$(wl_cpu_ticks); s0=$(date +%s.%N)
    xdotool "${moves[@]}"
    t1=$(wl_cpu_ticks); s1=$(date +%s.%N)
    xdotool mouseup 1
    awk -v d=$((t1 - t0)) -v hz="$hz" -v a="$s0" -v b="$s1" -v n=$((${#moves[@]} / 7)) \
        'BEGIN{printf "FIGURE marker drag, transview, 32767-point stress sweep: %.1f %% of a core over %.1f s (%d moves, %.0f a second)\n", 100 * d / hz / (b - a), b - a, n, n / (b - a)}'
    sleep 0.5
    memory transview
    wl_focus
    xdotool key Escape
    wl_wait_exit 10
    [ "$WL_RC" = 0 ] || wl_fail "transview, Escape: exit code $WL_RC, not 0"

    wl_start_program reflview "$stress"
    wl_move 520 24; sleep 0.3; xdotool click 1; sleep 1.5
    memory reflview
    wl_focus
    xdotool key Escape
    wl_wait_exit 10
    [ "$WL_RC" = 0 ] || wl_fail "reflview, Escape: exit code $WL_RC, not 0"
else
    echo "no stress sweep: $WL_BUILD/sweepgen is not built"
fi
wl_finish
