#!/usr/bin/env bash
# reflview started in a real window as a user starts it (in a folder of measurement files):
# the window is 1024 x 768 and shows exactly what the program drew (the replay tool's
# picture of the same moment); Escape ends it with exit code 0, and so do SIGTERM and SIGINT
# (as when the window is closed or the terminal's Ctrl+C reaches it).
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

ex="$WL_TMP/examples"
wl_examples "$ex"

wl_start_program reflview "$ex"
size=$(wl_geometry)
[ "$size" = "1024x768" ] || wl_fail "the window is $size, not 1024x768"
wl_steps_begin reflview "$ex"
# The start screen puts the pointer at (10, 10) itself; the test puts it there too, since
# moving the window may have moved it.
wl_step_mouse 10 10
wl_checkpoint start
colours=$(wl_colour_count "$WL_TMP/start.png")
[ "${colours:-0}" -ge 3 ] || wl_fail "the start screen shows $colours colours: nothing was drawn"
grep -q "Choose the file" "$WL_TMP/start.replay.txt" 2>/dev/null || wl_fail "the start screen's text lacks its prompt"

wl_focus
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] && wl_log "Escape: exit code 0" || wl_fail "Escape on the start screen: exit code $WL_RC, not 0"

# transview the same way.
if [ -x "$WL_BUILD/transview" ]; then
    wl_start_program transview "$ex"
    size=$(wl_geometry)
    [ "$size" = "1024x768" ] || wl_fail "the transview window is $size, not 1024x768"
    wl_steps_begin transview "$ex"
    wl_step_mouse 10 10
    wl_checkpoint tstart
    wl_focus
    xdotool key Escape
    wl_wait_exit 10
    [ "$WL_RC" = 0 ] && wl_log "transview, Escape: exit code 0" || wl_fail "transview, Escape: exit code $WL_RC, not 0"
fi

for sig in TERM INT; do
    wl_start_program reflview "$ex"
    sleep 0.5
    kill -"$sig" "$WL_PID"
    wl_wait_exit 10
    [ "$WL_RC" = 0 ] && wl_log "SIG$sig: exit code 0" || wl_fail "SIG$sig on the start screen: exit code $WL_RC, not 0"
done

# Without a display the program says so and ends with a non-zero code instead of running
# unseen.
rc=0
(cd "$ex" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$WL_BUILD/reflview") >"$WL_TMP/nodisplay.out" 2>&1 &
p=$!
for i in $(seq 1 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$p" 2>/dev/null; then
    kill -9 "$p"
    wl_fail "with no display the program kept running"
else
    wait "$p" || rc=$?
    [ "$rc" -ne 0 ] || wl_fail "with no display the exit code was 0"
    grep -qi "display" "$WL_TMP/nodisplay.out" || wl_fail "with no display the message does not say so: $(cat "$WL_TMP/nodisplay.out")"
    wl_log "no display: exit code $rc, message: $(head -1 "$WL_TMP/nodisplay.out")"
fi
wl_finish
