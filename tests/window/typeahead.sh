#!/usr/bin/env bash
# Keys typed ahead: the window holds at most a keyboard buffer's worth of waiting keys, as a
# keyboard controller does, so after a burst of thousands of characters in the chooser the
# program has caught up within a moment and an Escape ends it at once (the program reads one
# key per pass of its loop; a queue of every typed key made Escape act minutes later).
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb
ex="$WL_TMP/examples"
wl_examples "$ex"

wl_start_program reflview "$ex"
wl_move 10 10
sleep 0.5
burst=$(head -c 3000 /dev/zero | tr '\0' 'x')
wl_focus
t0=$(date +%s.%N)
xdotool type --delay 0 "$burst"
t1=$(date +%s.%N)
wl_log "3000 characters typed in $(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.2f", b - a}') s"
# Sixteen keys at most wait; the program reads them within a fraction of a second.
sleep 1
xdotool key Escape
t2=$(date +%s.%N)
wl_wait_exit 5
t3=$(date +%s.%N)
if [ "$WL_RC" = running ]; then
    wl_fail "Escape after 3000 typed characters: the program still runs 5 s later (it is working through the typed keys)"
else
    wl_log "Escape ended the program after $(awk -v a="$t2" -v b="$t3" 'BEGIN{printf "%.2f", b - a}') s"
    [ "$WL_RC" = 0 ] || wl_fail "Escape: exit code $WL_RC, not 0"
fi
wl_finish
