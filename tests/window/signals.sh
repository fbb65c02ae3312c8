#!/usr/bin/env bash
# The signals a desktop program gets from its surroundings: SIGHUP (the terminal it was started
# from closes, the session ends) and SIGUSR1 end the window program through its normal exit
# path with exit code 0, as SIGTERM does, on the start screen, on the graph screen and during a
# number entry; SIGPIPE (a broken pipe) is ignored and the program goes on as before.
source "$(dirname "$0")/window_lib.bash"
wl_init "$@"
wl_start_xvfb

ex="$WL_TMP/examples"
wl_examples "$ex"

# to_screen WHERE: brings the running program to the start screen, the graph screen or an
# open number entry.
to_screen() {
    wl_move 10 10
    wl_settle 0.3
    case "$1" in
        graph) wl_click 520 24 ;;
        entry) wl_click 520 24; wl_click 900 88; wl_type 12 ;;
    esac
}

for sig in HUP USR1 TERM; do
    for where in start graph entry; do
        wl_start_program reflview "$ex"
        to_screen "$where"
        kill -"$sig" "$WL_PID"
        wl_wait_exit 10
        if [ "$WL_RC" = 0 ]; then
            wl_log "SIG$sig on the $where screen: exit code 0"
        else
            wl_fail "SIG$sig on the $where screen: exit code $WL_RC, not 0"
            [ "$WL_RC" = running ] && kill -9 "$WL_PID" 2>/dev/null && WL_PID=""
        fi
    done
done

# SIGPIPE: nothing happens; the program still answers the keyboard afterwards.
wl_start_program reflview "$ex"
to_screen graph
kill -PIPE "$WL_PID"
sleep 1
if ! kill -0 "$WL_PID" 2>/dev/null; then
    wl_wait_exit 1
    wl_fail "SIGPIPE ended the program (exit code $WL_RC)"
else
    wl_log "SIGPIPE: the program runs on"
    wl_focus
    xdotool key Escape
    wl_wait_exit 10
    [ "$WL_RC" = 0 ] && wl_log "Escape after SIGPIPE: exit code 0" ||
        wl_fail "Escape after SIGPIPE: exit code $WL_RC, not 0"
fi
wl_finish
