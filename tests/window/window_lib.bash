# Helpers for the real-window tests, sourced by tests/window/*.sh (not a test itself: the
# build globs only *.sh here).
#
# A test calls   wl_init "$@"   (build dir, source dir), then wl_start_xvfb, then drives a
# program with wl_start_program, wl_click, wl_keys ... and compares screenshots with the
# replay tool's pictures of the same steps. Everything started here is stopped by pid when
# the test ends, whichever way it ends.

set -uo pipefail

WL_XVFB_PID=""
WL_PID=""
WL_WID=""
WL_TMP=""
WL_FAILED=0
# Window pixels per program pixel along each side: a window opened larger than the program's
# 1024 x 768 shows each pixel as a square of WL_SCALE x WL_SCALE. The pointer helpers take the
# program's pixels and the pictures compared are enlarged to match.
WL_SCALE=1

wl_log() { echo "[$(date +%H:%M:%S.%N | cut -c1-12)] $*"; }
wl_fail() { echo "FAIL: $*"; WL_FAILED=1; }
wl_die() { echo "FAIL: $*"; exit 1; }

wl_cleanup() {
    local rc=$?
    if [ -n "$WL_PID" ] && kill -0 "$WL_PID" 2>/dev/null; then kill "$WL_PID" 2>/dev/null; sleep 0.3; kill -9 "$WL_PID" 2>/dev/null; fi
    if [ -n "$WL_XVFB_PID" ] && kill -0 "$WL_XVFB_PID" 2>/dev/null; then kill "$WL_XVFB_PID" 2>/dev/null; wait "$WL_XVFB_PID" 2>/dev/null; fi
    if [ -n "$WL_TMP" ] && [ -d "$WL_TMP" ]; then
        if [ -n "${WL_KEEP:-}" ]; then echo "kept $WL_TMP"; else rm -rf "$WL_TMP"; fi
    fi
    exit "$rc"
}

# wl_init BUILD_DIR SOURCE_DIR: checks the tools, makes a temporary folder ($WL_TMP).
wl_init() {
    WL_BUILD=$(cd "${1:?build dir}" && pwd)
    WL_SRC=$(cd "${2:?source dir}" && pwd)
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: Xvfb is not installed (scripts/setup.sh installs it); the real window is not tested"
        exit 0
    fi
    local t
    for t in xdotool xwd; do command -v "$t" >/dev/null || wl_die "$t is not installed (scripts/setup.sh installs it)"; done
    WL_CONVERT=/usr/bin/convert
    [ -x "$WL_CONVERT" ] || WL_CONVERT=$(command -v convert) || wl_die "ImageMagick's convert is not installed"
    WL_TMP=$(mktemp -d /tmp/viewer-window.XXXXXX)
    trap wl_cleanup EXIT
    trap 'exit 1' INT TERM
}

# wl_start_xvfb [WIDTHxHEIGHT]: an Xvfb of our own on a free display number, with a screen of
# that size (1280x1024 by default); exports DISPLAY.
wl_start_xvfb() {
    local n tries screen=${1:-1280x1024}
    for tries in $(seq 1 40); do
        n=$((90 + RANDOM % 110))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp >"$WL_TMP/xvfb.log" 2>&1 &
        WL_XVFB_PID=$!
        local i
        for i in $(seq 1 100); do
            kill -0 "$WL_XVFB_PID" 2>/dev/null || break
            # Ours only when the lock names our process (another test may have won the number).
            if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$WL_XVFB_PID" ]; then
                export DISPLAY=":$n"
                if xdotool getdisplaygeometry >/dev/null 2>&1; then
                    wl_log "Xvfb on $DISPLAY (pid $WL_XVFB_PID)"
                    return 0
                fi
            fi
            sleep 0.05
        done
        kill "$WL_XVFB_PID" 2>/dev/null
        wait "$WL_XVFB_PID" 2>/dev/null
        WL_XVFB_PID=""
    done
    wl_die "could not start Xvfb on a free display"
}

# wl_examples DEST: a fresh copy of the bundled examples in DEST.
wl_examples() {
    local dest=$1
    mkdir -p "$dest"
    cp -r "$WL_SRC/examples/." "$dest/"
}

# wl_start_program PROG DIR [ARG...]: starts the program with DIR as its current directory and
# the arguments, as a user would, and waits for its window ($WL_WID), moved to the screen's
# corner and focused.
wl_start_program() {
    local prog=$1 dir=$2
    [ -x "$WL_BUILD/$prog" ] || wl_die "$WL_BUILD/$prog is not built"
    (cd "$dir" && exec "$WL_BUILD/$prog" "${@:3}") >"$WL_TMP/$prog.out" 2>"$WL_TMP/$prog.err" &
    WL_PID=$!
    local i
    WL_WID=""
    for i in $(seq 1 200); do
        WL_WID=$(xdotool search --onlyvisible --pid "$WL_PID" 2>/dev/null | head -1)
        [ -n "$WL_WID" ] && break
        kill -0 "$WL_PID" 2>/dev/null || { cat "$WL_TMP/$prog.err"; wl_die "$prog ended before showing a window"; }
        sleep 0.05
    done
    [ -n "$WL_WID" ] || wl_die "no window of $prog appeared"
    timeout 5 xdotool windowmove --sync "$WL_WID" 0 0 windowfocus --sync "$WL_WID" >/dev/null 2>&1 ||
        xdotool windowmove "$WL_WID" 0 0 windowfocus "$WL_WID"
    sleep 0.2
    wl_log "$prog runs as pid $WL_PID, window $WL_WID"
}

# wl_focus: gives the window the keyboard focus again (no window manager does it for us).
wl_focus() { timeout 5 xdotool windowfocus --sync "$WL_WID" >/dev/null 2>&1 || xdotool windowfocus "$WL_WID"; }

# wl_move X Y: pointer to the program's pixel (X, Y): window pixel (X, Y) times WL_SCALE, at
# the middle of its square.
wl_move() {
    xdotool mousemove --window "$WL_WID" $(($1 * WL_SCALE + WL_SCALE / 2)) $(($2 * WL_SCALE + WL_SCALE / 2))
}

# wl_settle [SECONDS]: lets the program's loop see the last input (it polls every 10 ms).
wl_settle() { sleep "${1:-0.25}"; }

# wl_click X Y [BUTTON]: pointer to (X, Y), a pause so the program's loop notices the field
# under it, then one click (1 left, 3 right), then another pause.
wl_click() {
    wl_move "$1" "$2"
    wl_settle 0.2
    xdotool click "${3:-1}"
    wl_settle 0.3
}

# wl_keys KEY...: xdotool key names, one after another.
wl_keys() { wl_focus; xdotool key --delay 30 "$@"; wl_settle 0.3; }

# wl_type TEXT: types the characters.
wl_type() { wl_focus; xdotool type --delay 30 "$1"; wl_settle 0.3; }

# wl_wheel N: N notches (up when positive, down when negative), each followed by a pause
# longer than the program's 100 ms wait after a wheel step.
wl_wheel() {
    local n=$1 b=4 i
    [ "$n" -lt 0 ] && { b=5; n=$((-n)); }
    for i in $(seq 1 "$n"); do xdotool click "$b"; sleep 0.25; done
    wl_settle 0.2
}

# wl_geometry: prints the window's size as WIDTHxHEIGHT.
wl_geometry() {
    xdotool getwindowgeometry "$WL_WID" | awk '/Geometry:/{print $2}'
}

# wl_shot NAME: the window's pixels as $WL_TMP/NAME.rgb (8-bit RGB) and NAME.png.
wl_shot() {
    local name=$1
    xwd -silent -id "$WL_WID" >"$WL_TMP/$name.xwd" || return 1
    "$WL_CONVERT" "xwd:$WL_TMP/$name.xwd" -depth 8 "rgb:$WL_TMP/$name.rgb" || return 1
    "$WL_CONVERT" "xwd:$WL_TMP/$name.xwd" "png:$WL_TMP/$name.png" 2>/dev/null
    rm -f "$WL_TMP/$name.xwd"
}

# wl_bmp_rgb BMP OUT: a BMP file as 8-bit RGB.
wl_bmp_rgb() { "$WL_CONVERT" "bmp:$1" -depth 8 "rgb:$2"; }

# wl_replay PROG DIR SCRIPT OUTDIR: runs the replay tool (exit code 3, the program still
# running when the script ran out, is what a script without an ending key gives).
wl_replay() {
    local prog=$1 dir=$2 script=$3 out=$4 rc=0
    [ -x "$WL_BUILD/viewer-replay" ] || wl_die "$WL_BUILD/viewer-replay is not built"
    mkdir -p "$out"
    "$WL_BUILD/viewer-replay" --program "$prog" --dir "$dir" --script "$script" --out "$out" >"$out/replay.log" 2>&1 || rc=$?
    echo "$rc"
}

# wl_pixels_differ A.rgb B.rgb: prints how many pixels differ (0 when equal).
wl_pixels_differ() {
    if cmp -s "$1" "$2"; then echo 0; return; fi
    python3 - "$1" "$2" <<'EOF'
import sys
a = open(sys.argv[1], 'rb').read()
b = open(sys.argv[2], 'rb').read()
if len(a) != len(b):
    print(f"size {len(a)} vs {len(b)}")
else:
    print(sum(1 for i in range(0, len(a), 3) if a[i:i+3] != b[i:i+3]))
EOF
}

# wl_expect_window NAME EXPECTED.rgb: screenshots the window until it shows exactly the
# expected pixels (the program may still be drawing), at most a few seconds; reports a
# mismatch with the number of differing pixels and keeps both pictures as PNG.
wl_expect_window() {
    local name=$1 want=$2 i diff=""
    if [ "$WL_SCALE" -ne 1 ]; then
        # Each of the program's pixels as a square of WL_SCALE x WL_SCALE window pixels.
        "$WL_CONVERT" -size 1024x768 -depth 8 "rgb:$want" -sample "$((1024 * WL_SCALE))x$((768 * WL_SCALE))" \
            -depth 8 "rgb:$want.x$WL_SCALE" || wl_die "could not enlarge $want"
        want="$want.x$WL_SCALE"
    fi
    for i in $(seq 1 30); do
        wl_shot "$name" || { sleep 0.1; continue; }
        if cmp -s "$WL_TMP/$name.rgb" "$want"; then
            wl_log "$name: the window equals the replay's picture"
            return 0
        fi
        sleep 0.15
    done
    diff=$(wl_pixels_differ "$WL_TMP/$name.rgb" "$want")
    "$WL_CONVERT" -size "$((1024 * WL_SCALE))x$((768 * WL_SCALE))" -depth 8 "rgb:$want" "png:$WL_TMP/$name.expected.png" 2>/dev/null
    wl_fail "$name: the window differs from the replay's picture in $diff pixels (see $WL_TMP/$name.png and $name.expected.png)"
    return 1
}

# wl_wait_exit SECONDS: waits for the program to end; sets WL_RC to its exit code, or to
# "running" when it did not end in time.
wl_wait_exit() {
    local limit=$1 i
    WL_RC=running
    for i in $(seq 1 $((limit * 20))); do
        if ! kill -0 "$WL_PID" 2>/dev/null; then
            WL_RC=0
            wait "$WL_PID" || WL_RC=$?
            WL_PID=""
            return
        fi
        sleep 0.05
    done
}

# wl_drag_paced X0 Y X...: button 1 pressed at window pixel (X0, Y), the pointer moved to each X in
# turn at 100 moves a second, the button released; prints the moves made, the seconds they
# took and the clock ticks the program and the display server used meanwhile. One process
# makes every move through the XTest extension, paced by the clock, so that neither the start
# of a tool per move nor its timing skews the rate.
wl_drag_paced() {
    local ox oy
    eval "$(xdotool getwindowgeometry --shell "$WL_WID" | grep -E '^(X|Y)=')"
    ox=$X oy=$Y
    python3 - "$WL_PID" "$WL_XVFB_PID" "$ox" "$oy" "$@" <<'EOF'
import ctypes, sys, time

pid, xpid, ox, oy = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
x0, y, xs = int(sys.argv[5]), int(sys.argv[6]), [int(a) for a in sys.argv[7:]]
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
dpy = x11.XOpenDisplay(None)
if not dpy:
    sys.exit("cannot open the display")

def ticks(p):
    f = open("/proc/%s/stat" % p).read().rsplit(")", 1)[1].split()
    return int(f[11]) + int(f[12])

def move(x):
    xtst.XTestFakeMotionEvent(dpy, -1, ox + x, oy + y, 0)
    x11.XFlush(dpy)

move(x0)
time.sleep(0.3)  # the program sees the pointer over the marker line before the press
xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
x11.XFlush(dpy)
time.sleep(0.2)
t0, v0 = ticks(pid), ticks(xpid)
s0 = time.monotonic()
for i, x in enumerate(xs):
    wait = s0 + i * 0.01 - time.monotonic()
    if wait > 0:
        time.sleep(wait)
    move(x)
s1 = time.monotonic() + 0.01  # the last move's share of the time
time.sleep(max(0.0, s1 - time.monotonic()))
t1, v1 = ticks(pid), ticks(xpid)
time.sleep(0.2)
xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
x11.XFlush(dpy)
print(len(xs), s1 - s0, t1 - t0, v1 - v0)
EOF
}

# wl_column_colour SHOT X Y0 Y1: the colour most pixels of window column X hold from row Y0 to
# Y1 of the screenshot SHOT (wl_shot's NAME), as "R G B", and their share in per cent.
wl_column_colour() {
    python3 - "$WL_TMP/$1.rgb" "$(wl_geometry)" "$2" "$3" "$4" <<'EOF'
import collections, sys
data = open(sys.argv[1], 'rb').read()
w = int(sys.argv[2].split('x')[0])
x, y0, y1 = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
c = collections.Counter(data[3 * (y * w + x):3 * (y * w + x) + 3] for y in range(y0, y1 + 1))
rgb, n = c.most_common(1)[0]
print(rgb[0], rgb[1], rgb[2], 100 * n // (y1 - y0 + 1))
EOF
}

# wl_cpu_ticks: user + system clock ticks the program has used so far.
wl_cpu_ticks() { awk '{print $14 + $15}' "/proc/$WL_PID/stat"; }

wl_finish() {
    if [ "$WL_FAILED" -ne 0 ]; then echo "some checks failed"; exit 1; fi
    echo "all checks passed"
    exit 0
}

# ---------------------------------------------------------------------------------------
# Steps done twice: once in the real window with xdotool, and written down as a replay
# script. wl_checkpoint replays everything written so far on the scripted device and expects
# the window to show exactly the replay's picture. The pauses are generous: the program's
# loops poll every 10 to 15 ms, a wheel step waits 100 ms, and xdotool itself needs up to
# 80 ms to start.

WL_SCRIPT=""

# wl_steps_begin PROG DIR: a new script for the program running in DIR. Each replay runs in a
# fresh copy of DIR as it is now, so files written later by the real program or by an
# earlier replay do not reach it.
wl_steps_begin() {
    WL_STEP_PROG=$1
    WL_STEP_BASE="$WL_TMP/replay-base.$RANDOM"
    mkdir -p "$WL_STEP_BASE"
    cp -r "$2/." "$WL_STEP_BASE/"
    WL_SCRIPT="$WL_TMP/steps.$RANDOM.txt"
    : >"$WL_SCRIPT"
}

wl_script() { printf '%s\n' "$@" >>"$WL_SCRIPT"; }

# wl_step_mouse X Y: the pointer moves to (X, Y) and rests there.
wl_step_mouse() {
    wl_move "$1" "$2"
    sleep 0.3
    wl_script "mouse $1 $2" "wait 300"
}

# wl_step_click X Y [BUTTON]: the pointer moves there, rests, and one button (1 left,
# 3 right, 2 middle) is clicked.
wl_step_click() {
    local x=$1 y=$2 b=${3:-1} bits=1
    case "$b" in 1) bits=1 ;; 2) bits=4 ;; 3) bits=2 ;; esac
    wl_move "$x" "$y"
    sleep 0.3
    xdotool click "$b"
    sleep 0.3
    wl_script "mouse $x $y" "wait 300" "mouse $x $y $bits" "wait 50" "mouse $x $y" "wait 300"
}

# wl_step_drag X1 Y X2 [STEP]: left button down at (X1, Y), the pointer moved to X2 in steps,
# the button released there.
wl_step_drag() {
    local x1=$1 y=$2 x2=$3 step=${4:-10} x
    [ "$x2" -lt "$x1" ] && step=$((-step))
    wl_move "$x1" "$y"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.1
    wl_script "mouse $x1 $y" "wait 300" "mouse $x1 $y 1" "wait 100"
    x=$x1
    while [ "$x" -ne "$x2" ]; do
        x=$((x + step))
        if { [ "$step" -gt 0 ] && [ "$x" -gt "$x2" ]; } || { [ "$step" -lt 0 ] && [ "$x" -lt "$x2" ]; }; then x=$x2; fi
        wl_move "$x" "$y"
        sleep 0.05
        wl_script "mouse $x $y 1" "wait 50"
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
    wl_script "wait 100" "mouse $x2 $y" "wait 300"
}

# wl_step_type TEXT: the characters typed one after another.
wl_step_type() {
    wl_focus
    xdotool type --delay 40 "$1"
    sleep 0.4
    wl_script "type $1" "wait 400"
}

# wl_step_key NAME: one key by its replay name (Enter, Escape, Backspace, Space, Tab, F1 ...,
# Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, or one character).
wl_step_key() {
    local k=$1 x
    case "$k" in
        Enter) x=Return ;; Backspace) x=BackSpace ;; Space) x=space ;; PgUp) x=Prior ;;
        PgDn) x=Next ;; Ins) x=Insert ;; Del) x=Delete ;; *) x=$k ;;
    esac
    wl_focus
    xdotool key "$x"
    sleep 0.4
    wl_script "key $k" "wait 400"
}

# wl_step_wheel N: N notches of the wheel (up when positive), each followed by a pause
# longer than the program's wait after one wheel step.
wl_step_wheel() {
    local n=$1 b=4 d=1 i
    [ "$n" -lt 0 ] && { b=5; d=-1; n=$((-n)); }
    for i in $(seq 1 "$n"); do
        xdotool click "$b"
        sleep 0.25
        wl_script "wheel $d" "wait 250"
    done
    sleep 0.2
    wl_script "wait 200"
}

# wl_step_wait MS: nothing happens for a while.
wl_step_wait() {
    sleep "$(awk -v ms="$1" 'BEGIN{print ms / 1000}')"
    wl_script "wait $1"
}

# wl_checkpoint NAME: the replay of every step so far, photographed at the end, must equal
# the window's pixels now. Leaves the replay's picture in $WL_TMP/NAME.replay.bmp and its
# screen text in $WL_TMP/NAME.replay.txt.
wl_checkpoint() {
    local name=$1 out="$WL_TMP/replay-out.$1" rc
    WL_STEP_DIR="$WL_TMP/replay-dir.$name"
    rm -rf "$WL_STEP_DIR" "$out"
    cp -r "$WL_STEP_BASE" "$WL_STEP_DIR"
    cp "$WL_SCRIPT" "$WL_TMP/$name.script"
    printf '%s\n' "wait 100" "snap $name" >>"$WL_TMP/$name.script"
    rc=$(wl_replay "$WL_STEP_PROG" "$WL_STEP_DIR" "$WL_TMP/$name.script" "$out")
    if [ ! -f "$out/$name.bmp" ]; then
        cat "$out/replay.log"
        wl_fail "$name: the replay (exit code $rc) wrote no picture"
        return 1
    fi
    cp "$out/$name.bmp" "$WL_TMP/$name.replay.bmp"
    cp "$out/$name.txt" "$WL_TMP/$name.replay.txt" 2>/dev/null
    wl_bmp_rgb "$out/$name.bmp" "$WL_TMP/$name.replay.rgb"
    wl_expect_window "$name" "$WL_TMP/$name.replay.rgb"
}

# wl_colour_count PICTURE: how many different colours it holds.
wl_colour_count() { "$WL_CONVERT" "$1" -format %k info: 2>/dev/null; }
