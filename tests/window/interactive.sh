#!/usr/bin/env bash
# reflview worked in a real window as a user works it: pick a bundled example, change the
# display mode, drag marker 1, type a scale value with a unit letter, turn the wheel over a
# digit. After each step the window must equal, pixel for pixel, the replay tool's picture
# of the same steps; Escape then ends the program with exit code 0.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

ex="$WL_TMP/examples"
wl_examples "$ex"
wl_start_program reflview "$ex"
wl_steps_begin reflview "$ex"

wl_step_mouse 10 10
wl_checkpoint start

# The capacitor example (or else the first name of the list): a left press loads it at once.
row=$(grep -n -m1 'capacitor_esr\.s1p' "$WL_TMP/start.replay.txt" 2>/dev/null | cut -d: -f1)
[ -n "$row" ] || row=2
wl_step_click 520 $(((row - 1) * 16 + 8))
wl_checkpoint loaded
grep -q "Exit" "$WL_TMP/loaded.replay.txt" 2>/dev/null || wl_fail "after the pick the screen shows no menu: $(head -3 "$WL_TMP/loaded.replay.txt" 2>/dev/null)"

# The title field: two left clicks step the display mode from 0 to 2 (capacitance).
wl_step_click 900 30
wl_step_click 900 30
wl_checkpoint mode

# Marker 1 stands 100 pixels into the plot (x = 103): caught by resting on it, dragged right.
wl_step_mouse 103 300
wl_step_drag 103 300 183 10
wl_checkpoint drag

# Curve-1 Max (text row 6): a click opens the entry; 4, 7, n stores 47000 pF.
wl_step_click 900 88
wl_step_type "47n"
wl_checkpoint typed

# The wheel over the thousands digit of that value: up, up, down.
wl_step_mouse 947 88
wl_step_wheel 1
wl_checkpoint wheel1
wl_step_wheel 1
wl_step_wheel -1
wl_checkpoint wheel2

wl_focus
xdotool key Escape
wl_wait_exit 10
[ "$WL_RC" = 0 ] && wl_log "Escape: exit code 0" || wl_fail "Escape in the main loop: exit code $WL_RC, not 0"
wl_finish
