#!/usr/bin/env bash
# Processor use and memory of both programs in a real window under Xvfb, with the 32767-point
# stress sweep (a two-port file whose phases turn half a circle from every point to the next)
# alone in a scratch folder and picked on the start screen:
#   - the resident memory once its graph is shown (now, and the peak so far);
#   - idle: 10 s with the graph shown and the pointer resting over it;
#   - a marker drag: marker 1 held with button 1 and the pointer moved one pixel at a time,
#     100 times a second for 10 s (to the right across the plot, then back part of the way).
# A processor figure is the clock ticks of user and system time the program's own process
# used (/proc/PID/stat) over the wall time, in per cent of one core; the display server's
# share of the same time is given beside it, for the record (it is not the program's). The
# pointer is moved through the XTest extension from one small process that paces the moves by
# the clock, so that neither the start of a tool per move nor its timing skews the rate.
#
# The window is compared with the replay tool's picture of the same steps once the graph is
# shown and again after the drag, so a figure is only given of a drag that really moved the
# marker to where the pointer left it. The figures are printed, never judged (they depend on
# the machine); the script fails only when a program cannot be driven, shows another picture
# than its replay, or does not end with 0.
#
# Usage: bash scripts/window-cpu.sh [BUILD_DIR]   (default: build, beside this folder)
# Needs Xvfb, xdotool, xwd, ImageMagick and python3 (scripts/setup.sh installs them).
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/window/window_lib.bash"
wl_init "${1:-$top/build}" "$top"
command -v python3 >/dev/null || wl_die "python3 is not installed (scripts/setup.sh installs it)"
[ -x "$WL_BUILD/sweepgen" ] || wl_die "$WL_BUILD/sweepgen is not built"
wl_start_xvfb
hz=$(getconf CLK_TCK)

stress="$WL_TMP/stress"
mkdir -p "$stress"
"$WL_BUILD/sweepgen" stress 32767 "$stress/stress.s2p" || wl_die "sweepgen could not write the stress sweep"

# ticks PID: user + system clock ticks the process has used so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# idle_cpu SECONDS: per cent of one core the program used over that many seconds.
idle_cpu() {
    local t0 x0 t1 x1
    t0=$(ticks "$WL_PID"); x0=$(ticks "$WL_XVFB_PID")
    sleep "$1"
    t1=$(ticks "$WL_PID"); x1=$(ticks "$WL_XVFB_PID")
    awk -v d=$((t1 - t0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$1" \
        'BEGIN{printf "%.1f %% of a core over %d s (the display server %.1f %%)", 100 * d / hz / s, s, 100 * x / hz / s}'
}


for prog in reflview transview; do
    wl_start_program "$prog" "$stress"
    wl_steps_begin "$prog" "$stress"
    wl_step_mouse 10 10
    wl_step_click 520 24  # the only file of the folder
    wl_step_mouse 600 300
    wl_checkpoint "$prog-graph" || wl_die "$prog: the graph of the stress sweep is not shown as in its replay"
    awk -v p="$prog" '/VmRSS/{r = $2} /VmHWM/{h = $2}
        END{printf "FIGURE memory, %s, 32767-point stress sweep loaded: %.1f MB resident (peak %.1f MB)\n", p, r / 1024, h / 1024}' \
        "/proc/$WL_PID/status"

    sleep 1
    echo "FIGURE idle, $prog, 32767-point stress sweep shown: $(idle_cpu 10)"

    # Marker 1 stands at offset 100, pixel 103: caught there, then 1000 moves of one pixel,
    # 600 to the right and 400 back, leaving it at pixel 303.
    read -r moves secs d x < <(wl_drag_paced 103 300 $(seq 104 703) $(seq 702 -1 303)) ||
        wl_die "$prog: the pointer could not be moved"
    awk -v p="$prog" -v n="$moves" -v s="$secs" -v d="$d" -v x="$x" -v hz="$hz" \
        'BEGIN{printf "FIGURE marker drag, %s, 32767-point stress sweep: %.1f %% of a core over %.1f s (%d moves, %.0f a second; the display server %.1f %%)\n",
               p, 100 * d / hz / s, s, n, n / s, 100 * x / hz / s}'
    sleep 0.3
    wl_script "mouse 103 300" "wait 300" "mouse 103 300 1" "wait 200" "mouse 303 300 1" "wait 200" \
        "mouse 303 300" "wait 300"
    wl_checkpoint "$prog-dragged" || wl_fail "$prog: marker 1 did not follow the drag as in its replay"
    awk -v p="$prog" '/VmHWM/{printf "FIGURE peak memory, %s, 32767-point stress sweep, after the drag: %.1f MB\n", p, $2 / 1024}' \
        "/proc/$WL_PID/status"

    wl_focus
    xdotool key Escape
    wl_wait_exit 10
    [ "$WL_RC" = 0 ] || wl_fail "$prog, Escape: exit code $WL_RC, not 0"
done
wl_finish
