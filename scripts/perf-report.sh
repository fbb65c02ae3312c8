#!/usr/bin/env bash
# Makes the performance report bench/README.md: the full and marker redraws on the bundled
# examples, on smooth circuit models and on the stress sweep (401, 801 and 32767 points), the
# window's present through the window device's own calls in a real window under Xvfb, loading
# and the BMP copy of the screen, each beside a page copy of the same run; the reader's
# throughput beside a plain read; the processor use of the real window under Xvfb (idle, and a
# marker drag with the 32767-point stress sweep at 100 pointer moves a second) and the resident
# memory of the programs with that sweep loaded (scripts/window-cpu.sh).
# Every figure is given in microseconds and in page copies (one Console::copyPage) of its own
# run, and every goal in page copies (or bare number scans, or per cent of a core), so that
# it holds on machines whose page copy takes 10 to 25 us. A benchmark or measuring script that
# fails makes the report say so and the script exit non-zero, naming it; a goal whose figure
# is missing reads "not measured", never met.
# Usage: [PERF_CPU=N] bash scripts/perf-report.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
build="$top/build-perf"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target viewer_bench reflview transview viewer-replay sweepgen >/dev/null
tmp=$(mktemp -d)
xpid=""
cleanup() {
    if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# PERF_CPU=N runs the benchmarks on core N alone (and the Xvfb of the window's present beside
# it, on PERF_SERVER_CPU, by default N + 1): figures of a busy machine vary less so.
pin=() server_pin=()
if [ -n "${PERF_CPU:-}" ] && command -v taskset >/dev/null; then
    pin=(taskset -c "$PERF_CPU")
    server_pin=(taskset -c "${PERF_SERVER_CPU:-$((PERF_CPU + 1))}")
fi

# What failed: one line each, "NAME: reason" ($tmp/failed.txt).
: >"$tmp/failed.txt"
bench() {  # bench FILTER OUT [extra arguments]
    local filter=$1 out=$2 rc=0
    shift 2
    "${pin[@]}" "$build/viewer_bench" --benchmark_filter="$filter" --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true --benchmark_format=json "$@" >"$out" 2>"$out.err" || rc=$?
    if [ "$rc" != 0 ]; then
        echo "viewer_bench --benchmark_filter='$filter': exited with $rc ($(tail -n 1 "$out.err"))" >>"$tmp/failed.txt"
        python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$out" 2>/dev/null ||
            echo '{"benchmarks": []}' >"$out"
    fi
    # A benchmark that skipped itself with an error.
    python3 - "$out" >>"$tmp/failed.txt" <<'PY'
import json, sys
seen = set()
for b in json.load(open(sys.argv[1])).get("benchmarks", []):
    name = b.get("run_name", b["name"])
    if b.get("error_occurred") and name not in seen:
        seen.add(name)
        print("%s: %s" % (name, b.get("error_message", "failed")))
PY
}

echo "running the benchmarks..."
bench '^BM_(RedrawCopyPage$|FullRedraw_|MarkerRedraw_)' "$tmp/redraw.json"
bench '^BM_Session_' "$tmp/session.json"
mkdir "$tmp/files"
VIEWER_BENCH_FILES="$tmp/files" bench '^BM_(ReaderPageCopy$|NumberScan|PlainRead|Read|ReadDeriveConvert|LoadSweep|Recompute)' \
    "$tmp/reader.json"
# The peer's load of the same files, where its Python library imports (never installed here).
echo '{}' >"$tmp/peer.json"
for py in python3 /usr/bin/python3; do
    out=$(cd "$tmp/files" && "$py" "$top/bench/peer_load.py" sweep801_{DB,MA,RI}.s2p \
        sweep32767_{DB,MA,RI}.s2p 2>/dev/null | tail -n 1) || true
    if [ -n "$out" ] && [ "$out" != "{}" ]; then echo "$out" >"$tmp/peer.json"; break; fi
done

echo "measuring the window's present under Xvfb..."
echo '{"benchmarks": []}' >"$tmp/window.json"
echo '{"benchmarks": []}' >"$tmp/setting.json"
# start_xvfb: an Xvfb of our own ($xpid) on a free display number ($disp), once it answers; a
# number another server took meanwhile (its lock naming another process) is passed over.
start_xvfb() {
    local n i
    for n in $(seq 140 199); do
        { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
        "${server_pin[@]}" Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xpid=$!
        for i in $(seq 1 100); do
            kill -0 "$xpid" 2>/dev/null || break
            if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$xpid" ] &&
                DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                disp=$n
                return 0
            fi
            sleep 0.05
        done
        kill "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
        xpid=""
    done
    return 1
}
if command -v Xvfb >/dev/null && start_xvfb; then
    DISPLAY=":$disp" bench '^BM_WindowPresent_' "$tmp/window.json" --benchmark_repetitions=5
    DISPLAY=":$disp" bench '^BM_Setting' "$tmp/setting.json"
    kill "$xpid" 2>/dev/null || true
    wait "$xpid" 2>/dev/null || true
    xpid=""
fi

echo "measuring the real window under Xvfb..."
for script in tests/window/idle_cpu.sh scripts/window-cpu.sh; do
    rc=0
    bash "$top/$script" "$build" "$top" >>"$tmp/cpu.txt" 2>&1 || rc=$?
    [ "$rc" = 0 ] || echo "$script: exited with $rc ($(grep -m 1 '^FAIL' "$tmp/cpu.txt" || echo 'no reason printed'))" >>"$tmp/failed.txt"
done

python3 - "$tmp" "$top/bench/README.md" <<'EOF'
import json, sys, re, platform, datetime
tmp, out = sys.argv[1], sys.argv[2]

def load(name):
    try:
        return [b for b in json.load(open("%s/%s.json" % (tmp, name)))["benchmarks"]
                if b.get("aggregate_name") in (None, "median") and not b.get("error_occurred")]
    except (OSError, ValueError, KeyError):
        return []

def us(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["real_time"] * scale

def runs(name):
    return {b.get("run_name", b["name"]): b for b in load(name)}

def copy_of(r, prefix):
    for n, b in r.items():
        if n.startswith(prefix):
            return us(b)
    return None

def cell(v, copy):
    return "%.1f us (%.1f copies)" % (v, v / copy) if v is not None and copy else "-"

redraw, window, session, setting = runs("redraw"), runs("window"), runs("session"), runs("setting")
copy = copy_of(redraw, "BM_RedrawCopyPage")
goals = []  # (what, ratio or None when not measured, limit)
failed = [l for l in open("%s/failed.txt" % tmp).read().splitlines() if l.strip()]

def machine():
    model = "unknown processor"
    try:
        for l in open("/proc/cpuinfo"):
            if l.startswith("model name"):
                model = l.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    import os
    return "%s, %d cores (%s, %s)" % (model, os.cpu_count() or 0, platform.machine(), platform.node())

lines = ["# Performance report", "",
         "Made by `bash scripts/perf-report.sh` on %s; Release build." % datetime.date.today().isoformat(), "",
         "Machine: %s; its page copy: %s." % (machine(), "%.1f us" % copy if copy else "not measured"), "",
         "Times are medians of three repetitions of Google Benchmark runs; each figure is also given in",
         "page copies (one `Console::copyPage` of 1024 x 768 bytes) measured in the same run. The goals",
         "are in page copies, set so that they hold on machines whose page copy takes 10 to 25 us: a",
         "machine with a faster copy (more memory bandwidth) counts more copies for the same drawing.", ""]
if failed:
    lines += ["**Failed benchmarks and measurements** (their figures read \"not measured\"):", ""]
    lines += ["- " + f for f in failed]
    lines.append("")
lines += [
         "## Redraws", "",
         "Each starts where the program stands once the file is picked on its start screen: default",
         "scales, markers at 100 and 200 pixels, the first picture drawn, first display mode. The full",
         "redraw is what a change of a setting costs, the marker redraw one step of a marker drag (the",
         "first marker moved by one pixel). Page copy of this run: %.1f us." % (copy or 0), "",
         "Bundled examples (`BM_FullRedraw_Example`, `BM_MarkerRedraw_Example`):", "",
         "| example | full redraw | marker redraw |", "|---|---|---|"]
for i in range(6):
    f = redraw.get("BM_FullRedraw_Example/%d" % i)
    m = redraw.get("BM_MarkerRedraw_Example/%d" % i)
    if not f and not m:
        continue
    name = (f or m).get("label", str(i))
    fv, mv = (us(f) if f else None), (us(m) if m else None)
    lines.append("| %s | %s | %s |" % (name, cell(fv, copy), cell(mv, copy)))
    goals.append(("marker redraw, %s" % name, mv / copy if mv is not None and copy else None, 4))
lines += ["",
          "Circuit models (`_Smooth`: reflview a series R-L-C, one-port; transview a band-pass filter)",
          "and the stress sweep (`_Stress`: a two-port file whose phases turn half a circle from every",
          "point to the next, both programs):", "",
          "| file | points | full redraw, reflview | full redraw, transview | marker redraw, reflview | marker redraw, transview |",
          "|---|---|---|---|---|---|"]
for kind in ("Smooth", "Stress"):
    for n in (401, 801, 32767):
        cells = []
        for what in ("FullRedraw", "MarkerRedraw"):
            for prog, pname in ((0, "reflview"), (1, "transview")):
                b = redraw.get("BM_%s_%s/transview:%d/points:%d" % (what, kind, prog, n))
                v = us(b) if b else None
                cells.append(cell(v, copy))
                r = v / copy if v is not None and copy else None
                if what == "MarkerRedraw":
                    goals.append(("marker redraw, %s %s %d points" % (pname, kind.lower(), n), r, 4))
                elif kind == "Stress" and n in (801, 32767):
                    goals.append(("full redraw, %s stress %d points" % (pname, n), r, 8 if n == 801 else 20))
        lines.append("| %s | %d | %s |" % ("circuit model" if kind == "Smooth" else "stress sweep", n, " | ".join(cells)))

wcopy = copy_of(window, "BM_WindowPresent_PageCopy")
lines += ["", "## The window's present", "",
          "Through the window device's own calls in a real 1024 x 768 window under Xvfb, transview with",
          "the 801-point stress sweep: the comparison of what changed, its conversion into the window's",
          "surface and the strips sent to the display server (`SDL_UpdateWindowSurfaceRects`, which waits",
          "for the server to have copied them), from the device call that finds the visible page changed",
          "until it returns (`BM_WindowPresent_*`, medians of five repetitions). The time is the wall",
          "time; the program's own processor time of it is given beside, the rest is the display",
          "server's. Page copy of this run: %.1f us." % (wcopy or 0), ""]
if not window:
    lines += ["Not measured: no Xvfb, or the window could not be opened.", ""]
lines += ["| present | time | the program's processor time |", "|---|---|---|"]
for key, label, limit in (("MarkerDrag", "one marker drag step (the line, the column it left, the readout)", 8),
                          ("ModeChange", "a full redraw after the display mode was switched", 14),
                          ("EveryPixel", "every pixel changed", 40)):
    b = window.get("BM_WindowPresent_%s" % key)
    v = us(b) if b else None
    c = b["cpu_time"] * us(b) / b["real_time"] if b and b.get("real_time") else None
    lines.append("| %s | %s | %s |" % (label, cell(v, wcopy), cell(c, wcopy)))
    goals.append(("window present, %s" % label, v / wcopy if v is not None and wcopy else None, limit))

setcopy = copy_of(setting, "BM_SettingPageCopy")
lines += ["", "## Setting changes", "",
          "What the user waits for after a change of a setting, in a real window under Xvfb",
          "(`BM_SettingChange_*`): the change as the loop makes it, the recompute of the traces it made",
          "stale (none for a scale, the display row or autoscale; the shown trace for a mode), the full",
          "redraw and the window's present. The stress sweep, default scales, markers where a load puts",
          "them. Mode: into the mode named from the one before it; Parameter: into the choice named",
          "(1 first, 2 second, 3 both) from the one before it. Page copy of this run: %s." % (
              "%.1f us" % setcopy if setcopy else "not measured"), "",
          "| change | program | 401 points | 801 points | 32767 points |", "|---|---|---|---|---|"]
def setting_row(label, key, prog, pname, limit, goal_points):
    cells = []
    for n in (401, 801, 32767):
        b = setting.get(key % (prog, n))
        v = us(b) if b else None
        cells.append(cell(v, setcopy))
        if n in goal_points:
            goals.append(("%s, %s stress %d points" % (label, pname, n),
                          v / setcopy if v is not None and setcopy else None, limit))
    lines.append("| %s | %s | %s |" % (label, pname, " | ".join(cells)))
for prog, pname in ((0, "reflview"), (1, "transview")):
    for kind, label in (("Scale", "a scale limit typed"), ("ShowMode", "the display row"),
                        ("Autoscale", "autoscale and the defaults")):
        setting_row(label, "BM_SettingChange_" + kind + "/transview:%d/points:%d", prog, pname, 12,
                    (401, 801, 32767))
    for m in range(11 if prog == 0 else 3):
        setting_row("mode change into %d" % m, "BM_SettingChange_Mode/transview:%%d/points:%%d/to:%d" % m,
                    prog, pname, 20, (32767,))
    for c in (1, 2, 3):
        setting_row("parameter change into %d" % c,
                    "BM_SettingChange_Parameter/transview:%%d/points:%%d/to:%d" % c, prog, pname, 20, (32767,))

scopy = copy_of(session, "BM_Session_PageCopy")
lines += ["", "## Loading and the screen copy", "",
          "A two-port band-pass file in dB with 17 significant digits, loaded in transview (`BM_Session_*`).",
          "Page copy of this run: %.1f us." % (scopy or 0), "",
          "| operation | 401 points | 801 points | 32767 points |", "|---|---|---|---|"]
for key, label in (("Load", "load (read, derive, convert)"),
                   ("BmpWrite", "BMP write (787510 bytes, through a temporary file)")):
    cells = []
    for n in (401, 801, 32767):
        b = session.get("BM_Session_%s/%d" % (key, n))
        cells.append(cell(us(b) if b else None, scopy))
    lines.append("| %s | %s |" % (label, " | ".join(cells)))
lines.append("")

rb = load("reader")
reader = runs("reader")
rcopy = copy_of(reader, "BM_ReaderPageCopy")
try:
    peer = json.load(open("%s/peer.json" % tmp))
except (OSError, ValueError):
    peer = {}
if rb:
    lines += ["## Loading beside the bare number scan", "",
              "The load alone (`LoadSweep`: loadSweep over the file's bytes in memory, the reader, the",
              "stores, the derivation and every point converted) and the whole pick (`ReadDeriveConvert`:",
              "the start screen's own pick, the file read into memory first), each as a ratio to the bare number scan of the same bytes in the",
              "same run (`NumberScan`: every word converted by the faster of `std::from_chars` and",
              "`fast_float::from_chars` and summed, comment and option lines passed over).",
              "The peer: a Python network library's warm in-process `Network(file)`, import excluded, on",
              "the same files, as a ratio to our whole pick: matched, computing what the program shows",
              "(the shown parameters in dB and degrees, and each one's own impedance from its reflection",
              "s_ii with its port's reference impedance); and full, the library's `s_db`, `s_deg` and",
              "`z` (the whole impedance matrix, which the viewers never compute).", "",
              "| program | format | points | scan | load | ratio | whole pick | ratio | matched peer / pick | full peer / pick |",
              "|---|---|---|---|---|---|---|---|---|---|"]
    for prog, pname in (("true", "reflview"), ("false", "transview")):
        for f, fname in enumerate(("DB", "MA", "RI")):
            for n in (801, 32767):
                scans = [us(reader[k]) for k in ("BM_NumberScan/%d/%d/%d" % (n, f, r) for r in (0, 1))
                         if k in reader]
                load_b = reader.get("BM_LoadSweep<%s>/%d/%d" % (prog, n, f))
                pick_b = reader.get("BM_ReadDeriveConvert<%s>/%d/%d" % (prog, n, f))
                if not scans or not load_b:
                    goals.append(("load, %s %s %d points, in bare scans" % (pname, fname, n), None, 1.5))
                    continue
                scan, ld = min(scans), us(load_b)
                pick = us(pick_b) if pick_b else None
                pm = peer.get("matched", {}).get("sweep%d_%s.s2p" % (n, fname))
                pf = peer.get("full", {}).get("sweep%d_%s.s2p" % (n, fname))
                lines.append("| %s | %s | %d | %s | %s | %.2f | %s | %s | %s | %s |" % (
                    pname, fname, n, cell(scan, rcopy), cell(ld, rcopy), ld / scan,
                    cell(pick, rcopy) if pick else "-", "%.2f" % (pick / scan) if pick else "-",
                    "%.0f us, %.1f" % (pm, pm / pick) if pm and pick else "not measured",
                    "%.0f us, %.1f" % (pf, pf / pick) if pf and pick else "not measured"))
                goals.append(("load, %s %s %d points, in bare scans" % (pname, fname, n), ld / scan, 1.5))
    lines.append("")
    lines += ["## Reader", "",
              "Two-port files with 17 significant digits per number. Arguments: points / format of the",
              "option line (0 DB, 1 MA, 2 RI). `PlainRead` reads the file into memory; `Read` is the reader;",
              "`ReadDeriveConvert` is a whole load (`<true>` reflview, `<false>` transview), the file read",
              "first, and `LoadSweep` the same over the bytes in memory; `NumberScan`'s third argument is",
              "its routine (0 `std::from_chars`, 1 `fast_float::from_chars`); `Recompute` converts every",
              "point again: display mode / parameter choice (1 one, 3 both), each trace's conversion",
              "forgotten first (as a change of mode does). Page copy of this run: %s." % (
                  "%.1f us" % rcopy if rcopy else "not measured"), "",
              "| benchmark | time | throughput |", "|---|---|---|"]
    for b in rb:
        bps = b.get("bytes_per_second")
        extra = "%.0f MB/s" % (bps / 1e6) if bps else ""
        for k in ("ns_per_point", "ns/point"):
            if k in b:
                extra = "%.1f ns per point" % b[k]
        lines.append("| %s | %s | %s |" % (b.get("run_name", b["name"]), cell(us(b), rcopy), extra))
    lines.append("")

cpu = open("%s/cpu.txt" % tmp).read()
figs = [l[len("FIGURE "):] for l in cpu.splitlines() if l.startswith("FIGURE ")]
mem = [f for f in figs if "memory" in f]
figs = [f for f in figs if "memory" not in f]
lines += ["## The real window under Xvfb", "",
          "Processor use of the program's own process (user and system time from /proc/PID/stat over",
          "the wall time), in per cent of one core: reflview with the bundled examples",
          "(tests/window/idle_cpu.sh), and both programs with the 32767-point stress sweep",
          "(scripts/window-cpu.sh: idle with the graph shown, and marker 1 dragged one pixel per move,",
          "100 moves a second for 10 s, the window compared with the replay's picture of the drag).", ""]
lines += ["- " + f for f in figs] if figs else ["- not measured (no Xvfb or the window could not be driven)"]
cpu_goals = [("idle start screen", 1), ("idle main loop", 1), ("point stepping", 2)]
for prog in ("reflview", "transview"):
    cpu_goals += [("idle, %s, 32767-point stress sweep shown" % prog, 1),
                  ("marker drag, %s, 32767-point stress sweep" % prog, 10)]
for what, limit in cpu_goals:
    v = None
    for f in figs:
        m = re.match(r"([^:]*): ([0-9.]+) %", f)
        if m and m.group(1) == what:
            v = float(m.group(2))
    goals.append((what, v, limit))
lines += ["", "## Memory", "",
          "Resident memory of the programs in the real window (VmRSS and VmHWM of /proc/PID/status)",
          "with the 32767-point stress sweep loaded and its graph shown.", ""]
lines += ["- " + f for f in mem] if mem else ["- not measured (no Xvfb or the window could not be driven)"]
lines.append("")

lines += ["## Goals", "",
          "Each redraw and present figure in page copies of its run, each load in bare number scans of",
          "its run, the processor use in per cent of a",
          "core, against its goal.", "",
          "| figure | measured | goal | met |", "|---|---|---|---|"]
for what, v, limit in goals:
    unit = "%" if what.startswith(("idle", "marker drag,", "point stepping")) else (
        "scans" if what.startswith("load,") else "copies")
    if v is None:
        lines.append("| %s | not measured | <= %g %s | not measured |" % (what, limit, unit))
        continue
    lines.append("| %s | %.*f %s | <= %g %s | %s |" % (what, 2 if unit == "scans" else 1, v, unit, limit, unit,
                                                       "yes" if v <= limit else "no"))
lines.append("")
open(out, "w").write("\n".join(lines))
print("\n".join(lines))
EOF
if [ -s "$tmp/failed.txt" ]; then
    echo "perf-report: these benchmarks or measurements failed:" >&2
    sed 's/^/  /' "$tmp/failed.txt" >&2
    exit 1
fi
