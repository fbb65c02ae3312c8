#!/usr/bin/env bash
# Both programs in a real window with the 32767-point stress sweep: the measurement of
# scripts/window-cpu.sh (memory, idle, a marker drag at 100 moves a second), which also
# checks that the window shows its replay's picture before and after the drag.
exec bash "$2/scripts/window-cpu.sh" "$1"
