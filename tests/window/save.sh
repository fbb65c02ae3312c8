#!/usr/bin/env bash
# The screen copy in a real window: "Copy Screen to File", then "save" at once, writes
# noname.bmp in the program's folder; the file equals the picture the replay tool saves for the
# same steps, and the window shows what the replay shows (the graph with the note of the picture
# saved). "Exit" ends the program with exit code 0, Escape in the main loop too, and a SIGTERM
# while the Save As dialog is open as well.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

ex="$WL_TMP/examples"
wl_examples "$ex"
rm -f "$ex"/*.bmp

# pick_first: the first name of the start screen's list.
pick_first() {
    wl_step_mouse 10 10
    wl_step_click 520 24
}

wl_start_program reflview "$ex"
wl_steps_begin reflview "$ex"
pick_first
wl_checkpoint loaded
# "Copy Screen to File" (text row 28), then the dialog's "save" item (text row 12), at an x
# away from the markers' catch zones.
wl_step_click 900 440
wl_checkpoint dialog
grep -q "Save As" "$WL_TMP/dialog.replay.txt" 2>/dev/null || wl_fail "the dialog's title is not on the screen"
wl_step_click 150 184
wl_checkpoint saved
if [ -f "$ex/noname.bmp" ]; then
    size=$(stat -c %s "$ex/noname.bmp")
    [ "$size" = 787510 ] || wl_fail "noname.bmp has $size bytes, not 787510"
    # The picture saved is the graph without the note that then says it was saved: the same
    # steps replayed save it too, into the replay's own folder.
    replayed="$WL_TMP/replay-dir.saved/noname.bmp"
    if cmp -s "$ex/noname.bmp" "$replayed"; then
        wl_log "noname.bmp equals the replay's saved picture byte for byte"
    elif [ -f "$replayed" ]; then
        wl_bmp_rgb "$ex/noname.bmp" "$WL_TMP/noname.rgb"
        wl_bmp_rgb "$replayed" "$WL_TMP/noname.replay.rgb"
        wl_fail "noname.bmp differs from the replay's saved picture ($(wl_pixels_differ "$WL_TMP/noname.rgb" "$WL_TMP/noname.replay.rgb") pixels)"
    else
        wl_fail "the replay saved no noname.bmp"
    fi
else
    wl_fail "no noname.bmp was written in the program's folder"
fi
# "Exit" (text row 42).
wl_step_click 900 664
wl_wait_exit 10
[ "$WL_RC" = 0 ] && wl_log "Exit: exit code 0" || wl_fail "the Exit item: exit code $WL_RC, not 0"

wl_start_program reflview "$ex"
wl_steps_begin reflview "$ex"
pick_first
wl_focus
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] && wl_log "Escape: exit code 0" || wl_fail "Escape in the main loop: exit code $WL_RC, not 0"

wl_start_program reflview "$ex"
wl_steps_begin reflview "$ex"
pick_first
wl_step_click 900 440
kill -TERM "$WL_PID"
wl_wait_exit 10
[ "$WL_RC" = 0 ] && wl_log "SIGTERM in the dialog: exit code 0" || wl_fail "SIGTERM in the Save As dialog: exit code $WL_RC, not 0"
wl_finish
