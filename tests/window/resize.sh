#!/usr/bin/env bash
# A resized reflview window: the picture is scaled to fit with its aspect kept (bars beside
# it), the pointer still lands on the program's own pixels, and back at 1024 x 768 the
# window shows exactly the replay tool's picture of the same steps.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

ex="$WL_TMP/examples"
wl_examples "$ex"
wl_start_program reflview "$ex"
wl_steps_begin reflview "$ex"
wl_step_mouse 10 10
wl_checkpoint start

# 1280 x 1000: the picture is scaled by 1.25 to 1280 x 960 with 20-pixel bars above and
# below. Window pixel (650, 50) is the program's pixel (520, 24): the first name of the list.
timeout 5 xdotool windowsize --sync "$WL_WID" 1280 1000 >/dev/null 2>&1 || xdotool windowsize "$WL_WID" 1280 1000
sleep 0.5
[ "$(wl_geometry)" = "1280x1000" ] || wl_fail "the window did not take the size 1280x1000 ($(wl_geometry))"
# The scaled picture is the program's picture enlarged by nearest pixels (what ImageMagick's
# -sample gives), and the bars are black.
"$WL_CONVERT" -size 1024x768 -depth 8 "rgb:$WL_TMP/start.replay.rgb" -sample 1280x960 -depth 8 "rgb:$WL_TMP/scaled.want.rgb"
same=""
for i in $(seq 1 20); do
    xwd -silent -id "$WL_WID" >"$WL_TMP/scaled.xwd"
    "$WL_CONVERT" "xwd:$WL_TMP/scaled.xwd" -crop 1280x960+0+20 +repage -depth 8 "rgb:$WL_TMP/scaled.rgb"
    if cmp -s "$WL_TMP/scaled.rgb" "$WL_TMP/scaled.want.rgb"; then same=1; break; fi
    sleep 0.15
done
[ -n "$same" ] && wl_log "scaled: the picture is the program's, enlarged 1.25 times" ||
    wl_fail "scaled: the picture differs from the enlarged replay picture in $(wl_pixels_differ "$WL_TMP/scaled.rgb" "$WL_TMP/scaled.want.rgb") pixels"
for bar in 1280x20+0+0 1280x20+0+980; do
    c=$("$WL_CONVERT" "xwd:$WL_TMP/scaled.xwd" -crop "$bar" +repage -format '%k %[fx:maxima.r+maxima.g+maxima.b]' info:)
    [ "$c" = "1 0" ] || wl_fail "the bar $bar beside the scaled picture is not plain black ($c)"
done

xdotool mousemove --window "$WL_WID" 650 50
sleep 0.3
xdotool click 1
sleep 0.5
wl_script "mouse 520 24" "wait 300" "mouse 520 24 1" "wait 50" "mouse 520 24" "wait 300"

timeout 5 xdotool windowsize --sync "$WL_WID" 1024 768 >/dev/null 2>&1 || xdotool windowsize "$WL_WID" 1024 768
sleep 0.5
# The pointer is where the program last saw it, in its own pixels: back there.
wl_step_mouse 520 24
wl_checkpoint loaded

wl_focus
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] || wl_fail "Escape: exit code $WL_RC, not 0"
wl_finish
