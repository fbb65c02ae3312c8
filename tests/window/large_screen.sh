#!/usr/bin/env bash
# On a large screen the window opens at the largest whole multiple of 1024 x 768 that fits the
# screen's usable area, every program pixel drawn as a square of whole window pixels, and the
# pointer still lands on the program's own pixels; a screen too small for twice the size keeps
# the window at 1024 x 768, showing the program's pixels one for one.
#   screen        window       each pixel
#   3840 x 2160   2048 x 1536  2 x 2        (2160 / 768 = 2.8)
#   3072 x 2304   3072 x 2304  3 x 3        (exactly three times)
#   2047 x 1535   1024 x 768   1 x 1        (one pixel short of twice, both ways)
# Each run picks the first file of the examples by a click and compares the window with the
# replay tool's picture of the same steps, enlarged by the scale; the first run is then
# resized back to 1024 x 768, where the picture is the replay's again, pixel for pixel.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"

# run SCREEN WINDOW SCALE
run() {
    local screen=$1 want=$2 scale=$3
    wl_log "screen $screen"
    wl_start_xvfb "$screen"
    local ex="$WL_TMP/examples.$scale"
    wl_examples "$ex"
    WL_SCALE=1
    wl_start_program reflview "$ex"
    [ "$(wl_geometry)" = "$want" ] || wl_fail "screen $screen: the window opened at $(wl_geometry), not $want"
    WL_SCALE=$scale
    wl_steps_begin reflview "$ex"
    wl_step_mouse 10 10
    wl_checkpoint "start-x$scale"
    # The program's pixel (520, 24), the first name of the list, at window pixel
    # (520, 24) times the scale.
    wl_step_click 520 24
    wl_step_mouse 600 300
    wl_checkpoint "loaded-x$scale"
    if [ "$scale" -gt 1 ] && [ "$screen" = 3840x2160 ]; then
        timeout 5 xdotool windowsize --sync "$WL_WID" 1024 768 >/dev/null 2>&1 || xdotool windowsize "$WL_WID" 1024 768
        sleep 0.5
        [ "$(wl_geometry)" = 1024x768 ] || wl_fail "the window did not take the size 1024x768 ($(wl_geometry))"
        WL_SCALE=1
        wl_step_mouse 600 300
        wl_checkpoint "resized-x$scale"
    fi
    wl_focus
    xdotool key Escape
    wl_wait_exit 10
    [ "$WL_RC" = 0 ] || wl_fail "screen $screen, Escape: exit code $WL_RC, not 0"
    kill "$WL_XVFB_PID" 2>/dev/null
    wait "$WL_XVFB_PID" 2>/dev/null
    WL_XVFB_PID=""
    WL_SCALE=1
}

run 3840x2160 2048x1536 2
run 3072x2304 3072x2304 3
run 2047x1535 1024x768 1
wl_finish
