#!/usr/bin/env bash
# A reflview window unmapped and mapped again (as when it is minimised and restored) shows its
# whole picture as before: the display server keeps nothing of an unmapped window, so the
# program must draw it all again although its own picture did not change. Checked on the graph
# screen, and once more after the picture changed.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

ex="$WL_TMP/examples"
wl_examples "$ex"
wl_start_program reflview "$ex"
wl_steps_begin reflview "$ex"
wl_step_mouse 10 10
wl_step_click 520 24
wl_step_mouse 100 600
wl_checkpoint graph

# hide_and_show NAME: the window unmapped for a while, mapped again, and then expected to show
# exactly the replay's last picture (NAME.replay.rgb).
hide_and_show() {
    timeout 5 xdotool windowunmap --sync "$WL_WID" >/dev/null 2>&1 || xdotool windowunmap "$WL_WID"
    sleep 0.5
    timeout 5 xdotool windowmap --sync "$WL_WID" >/dev/null 2>&1 || xdotool windowmap "$WL_WID"
    wl_focus
    wl_expect_window "$1-shown-again" "$WL_TMP/$1.replay.rgb"
}
hide_and_show graph

# Tab makes marker 2 the active one, marked in the readout: another picture, shown whole
# after the window was hidden again.
wl_step_key Tab
wl_checkpoint tab
cmp -s "$WL_TMP/tab.replay.rgb" "$WL_TMP/graph.replay.rgb" &&
    wl_fail "Tab did not change the picture (the check after it would prove little)"
hide_and_show tab

wl_focus
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] || wl_fail "Escape: exit code $WL_RC, not 0"
wl_finish
