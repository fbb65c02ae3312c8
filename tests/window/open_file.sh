#!/usr/bin/env bash
# reflview started on a file, as from a terminal or a file manager: the window shows the graph
# of that file at once (exactly the picture the export of the same file draws) and its title
# names the file; File Access lists the file's folder and the title then names the folder.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

ex="$WL_TMP/examples"
wl_examples "$ex"
# The picture the graph screen of the file shows first, drawn without a window.
(cd "$WL_TMP" && env -u DISPLAY "$WL_BUILD/reflview" --export expected.bmp examples/series_rlc.s1p) ||
    wl_die "the export of the expected picture failed"
wl_bmp_rgb "$WL_TMP/expected.bmp" "$WL_TMP/expected.rgb"

# Started from the folder above, on the file by its relative path.
wl_start_program reflview "$WL_TMP" examples/series_rlc.s1p
# The program put the pointer at (1, 1), on the graph area, over no marker; moving the window
# may have moved it.
wl_move 1 1
wl_settle 0.3
wl_expect_window graph "$WL_TMP/expected.rgb"
title=$(xdotool getwindowname "$WL_WID")
[ "$title" = "reflview — series_rlc.s1p" ] && wl_log "title: $title" || wl_fail "the title is '$title', not 'reflview — series_rlc.s1p'"

# File Access: the list of the file's folder.
wl_click 860 632
wl_settle 0.3
title=$(xdotool getwindowname "$WL_WID")
[ "$title" = "reflview — examples" ] && wl_log "title: $title" || wl_fail "after File Access the title is '$title', not 'reflview — examples'"

wl_focus
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] && wl_log "Escape: exit code 0" || wl_fail "Escape on the start screen: exit code $WL_RC, not 0"
wl_finish
