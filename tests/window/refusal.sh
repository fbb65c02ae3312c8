#!/usr/bin/env bash
# A refused file in a real window: its message stays until a click or a key, well before its
# three seconds are over, and the window then shows the list of files exactly as the replay
# of the same steps does (the click is not taken as a pick of the list). Left alone, the
# message is still there after two seconds.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

dir="$WL_TMP/files"
mkdir -p "$dir"
printf '# HZ S DB R 50\n1 -1 0\n' >"$dir/few.s1p"

wl_start_program reflview "$dir"
wl_steps_begin reflview "$dir"
wl_step_mouse 10 10
wl_step_click 520 24
wl_step_click 700 500
wl_checkpoint after-click
grep -q "few.s1p" "$WL_TMP/after-click.replay.txt" || wl_fail "the replay does not show the list after the click"
grep -q "not compatible" "$WL_TMP/after-click.replay.txt" && wl_fail "the replay still shows the refusal after the click"

wl_step_click 520 24
wl_step_key x
wl_checkpoint after-key
grep -q "not compatible" "$WL_TMP/after-key.replay.txt" && wl_fail "the replay still shows the refusal after the key"

# Left alone for two seconds: still the message.
wl_step_click 520 24
wl_step_wait 1500
wl_checkpoint waiting
grep -q "not compatible" "$WL_TMP/waiting.replay.txt" || wl_fail "the refusal did not stay while nothing was pressed"

wl_focus
sleep 2
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] && wl_log "Escape: exit code 0" || wl_fail "Escape: exit code $WL_RC, not 0"
wl_finish
