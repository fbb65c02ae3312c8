#!/usr/bin/env bash
# A reflview window smaller than the program's 1024 x 768 pixels: the picture is scaled down
# by averaging each window pixel's area of the program's pixels (as ImageMagick's -scale
# does), so no row or column of the text is lost; bars fill the rest of a window of another
# shape; the pointer still lands on the program's own pixels; back at 1024 x 768 the window
# shows exactly the replay tool's picture of the same steps.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

ex="$WL_TMP/examples"
wl_examples "$ex"

# resize W H: the window takes that size.
resize() {
    timeout 5 xdotool windowsize --sync "$WL_WID" "$1" "$2" >/dev/null 2>&1 || xdotool windowsize "$WL_WID" "$1" "$2"
    sleep 0.5
    [ "$(wl_geometry)" = "$1x$2" ] || wl_fail "the window did not take the size $1x$2 ($(wl_geometry))"
}

# near A.rgb B.rgb: prints how many pixels differ by more than 2 in a colour component, and
# the largest difference.
near() {
    python3 - "$1" "$2" <<'PYEOF'
import sys
a = open(sys.argv[1], 'rb').read()
b = open(sys.argv[2], 'rb').read()
if len(a) != len(b):
    print(f"size {len(a)} vs {len(b)}")
    sys.exit()
worst = max(abs(x - y) for x, y in zip(a, b)) if a != b else 0
far = sum(1 for i in range(0, len(a), 3)
          if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > 2)
print(f"{far} {worst}")
PYEOF
}

# expect_scaled NAME WANT.rgb W H CROP: the window's pixels in CROP (WxH+X+Y) come within 2
# of the program's picture WANT.rgb scaled down to W x H by area averaging.
expect_scaled() {
    local name=$1 want=$2 w=$3 h=$4 crop=$5 i r=""
    "$WL_CONVERT" -size 1024x768 -depth 8 "rgb:$want" -scale "${w}x${h}!" -depth 8 "rgb:$WL_TMP/$name.want.rgb"
    for i in $(seq 1 20); do
        xwd -silent -id "$WL_WID" >"$WL_TMP/$name.xwd"
        "$WL_CONVERT" "xwd:$WL_TMP/$name.xwd" -crop "$crop" +repage -depth 8 "rgb:$WL_TMP/$name.rgb"
        r=$(near "$WL_TMP/$name.rgb" "$WL_TMP/$name.want.rgb")
        [ "${r%% *}" = 0 ] && break
        sleep 0.15
    done
    if [ "${r%% *}" = 0 ]; then
        wl_log "$name: the picture is the program's, averaged down to ${w}x${h} (largest difference ${r##* })"
    else
        "$WL_CONVERT" "xwd:$WL_TMP/$name.xwd" "png:$WL_TMP/$name.png"
        wl_fail "$name: $r (pixels off by more than 2, largest difference) against the program's picture averaged down to ${w}x${h} (see $WL_TMP/$name.png)"
    fi
}

wl_start_program reflview "$ex"
wl_steps_begin reflview "$ex"
wl_step_mouse 10 10
wl_checkpoint start

# 800 x 600: the same shape, scaled by 0.78125 with no bars.
resize 800 600
expect_scaled small "$WL_TMP/start.replay.rgb" 800 600 800x600+0+0

# 700 x 600: 700 x 525 with bars of 37 and 38 rows above and below.
resize 700 600
expect_scaled narrow "$WL_TMP/start.replay.rgb" 700 525 700x525+0+37
xwd -silent -id "$WL_WID" >"$WL_TMP/bars.xwd"
for bar in 700x37+0+0 700x38+0+562; do
    c=$("$WL_CONVERT" "xwd:$WL_TMP/bars.xwd" -crop "$bar" +repage -format '%k %[fx:maxima.r+maxima.g+maxima.b]' info:)
    [ "$c" = "1 0" ] || wl_fail "the bar $bar beside the scaled picture is not plain black ($c)"
done

# Back at 800 x 600, window pixel (406, 18) is the program's pixel (519, 23): the first name
# of the list. Then the pointer rests at window pixel (8, 8), the program's (10, 10).
resize 800 600
xdotool mousemove --window "$WL_WID" 406 18
sleep 0.3
xdotool click 1
sleep 0.5
xdotool mousemove --window "$WL_WID" 8 8
sleep 0.5
wl_script "mouse 519 23" "wait 300" "mouse 519 23 1" "wait 50" "mouse 519 23" "wait 300" "mouse 10 10" "wait 500"
out="$WL_TMP/replay-out.loaded"
rm -rf "$WL_TMP/replay-dir.loaded"
cp -r "$WL_STEP_BASE" "$WL_TMP/replay-dir.loaded"
cp "$WL_SCRIPT" "$WL_TMP/loaded.script"
printf '%s\n' "wait 100" "snap loaded" >>"$WL_TMP/loaded.script"
rc=$(wl_replay reflview "$WL_TMP/replay-dir.loaded" "$WL_TMP/loaded.script" "$out")
if [ -f "$out/loaded.bmp" ]; then
    wl_bmp_rgb "$out/loaded.bmp" "$WL_TMP/loaded.replay.rgb"
    expect_scaled loaded-small "$WL_TMP/loaded.replay.rgb" 800 600 800x600+0+0
else
    wl_fail "the replay of the click (exit code $rc) wrote no picture"
fi

resize 1024 768
wl_step_wait 300
wl_checkpoint loaded

wl_focus
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] || wl_fail "Escape: exit code $WL_RC, not 0"
wl_finish
