#!/usr/bin/env bash
# Makes the performance report bench/README.md: the session benchmarks (load, full redraw,
# marker redraw, BMP write, one window present at 401, 801 and 32767 points, each beside a page
# copy of the same run), the reader's throughput beside a plain read, the processor use of an
# idle window and of a marker drag under Xvfb, and the resident memory of a running program.
# Usage: bash scripts/perf-report.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
build="$top/build-perf"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target viewer_bench reflview transview viewer-replay >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "running the benchmarks..."
"$build/viewer_bench" --benchmark_filter='^BM_Session_' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$tmp/session.json" 2>/dev/null
"$build/viewer_bench" --benchmark_filter='^BM_(PlainRead|Read|ReadDeriveConvert|Recompute)' --benchmark_format=json \
    >"$tmp/reader.json" 2>/dev/null || echo '{"benchmarks": []}' >"$tmp/reader.json"

echo "measuring the real window under Xvfb..."
bash "$top/tests/window/idle_cpu.sh" "$build" "$top" >"$tmp/cpu.txt" 2>&1 || true

# Resident memory of a running reflview with the largest bundled example loaded.
rss="not measured"
if command -v Xvfb >/dev/null; then
    disp=""
    for n in $(seq 140 199); do [ -e "/tmp/.X$n-lock" ] || { disp=$n; break; }; done
    Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    sleep 1
    cp -r "$top/examples" "$tmp/ex"
    (cd "$tmp/ex" && DISPLAY=":$disp" exec "$build/reflview") &
    ppid=$!
    sleep 1.5
    wid=$(DISPLAY=":$disp" xdotool search --pid "$ppid" 2>/dev/null | head -1 || true)
    if [ -n "$wid" ]; then
        DISPLAY=":$disp" xdotool mousemove --window "$wid" 520 24 click 1
        sleep 1.5
        rss=$(awk '/VmRSS/{printf "%.1f MB", $2 / 1024}' "/proc/$ppid/status")
        hwm=$(awk '/VmHWM/{printf "%.1f MB", $2 / 1024}' "/proc/$ppid/status")
        rss="$rss (peak $hwm), with $(ls "$tmp/ex" | head -1) loaded"
    fi
    kill "$ppid" 2>/dev/null || true
    wait "$ppid" 2>/dev/null || true
    kill "$xpid" 2>/dev/null || true
fi

python3 - "$tmp/session.json" "$tmp/reader.json" "$tmp/cpu.txt" "$rss" "$top/bench/README.md" <<'EOF'
import json, sys, re, platform, datetime
session = json.load(open(sys.argv[1]))
reader = json.load(open(sys.argv[2]))
cpu = open(sys.argv[3]).read()
rss, out = sys.argv[4], sys.argv[5]

def us(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["real_time"] * scale

rows = {}
copy = None
for b in session["benchmarks"]:
    if b.get("aggregate_name") not in (None, "median"):
        continue
    name = b.get("run_name", b["name"])
    if name.startswith("BM_Session_PageCopy"):
        copy = us(b)
        continue
    m = re.match(r"BM_Session_(\w+)/(\d+)", name)
    if m:
        rows.setdefault(m.group(1), {})[int(m.group(2))] = us(b)

labels = [("Load", "load (read, derive, convert)"), ("FullRedraw", "full redraw"),
          ("MarkerRedraw", "marker redraw"), ("BmpWrite", "BMP write (787510 bytes, through a temporary file)"),
          ("PresentFull", "window present, whole screen"), ("PresentMarkerMove", "window present, marker drag")]
lines = ["# Performance report", "",
         "Made by `bash scripts/perf-report.sh` on %s (%s, %s); Release build." % (
             datetime.date.today().isoformat(), platform.machine(), platform.node()), "",
         "Times are medians of three repetitions of Google Benchmark runs; each figure is also given in",
         "page copies (one `copyPage` of 1024 x 768 bytes, measured in the same run: %.1f us)." % (copy or 0), "",
         "| operation | 401 points | 801 points | 32767 points |", "|---|---|---|---|"]
for key, label in labels:
    cells = []
    for n in (401, 801, 32767):
        v = rows.get(key, {}).get(n)
        cells.append("%.1f us (%.1f copies)" % (v, v / copy) if v is not None and copy else "-")
    lines.append("| %s | %s |" % (label, " | ".join(cells)))
lines += ["", "Goals: full redraw within 8 page copies and marker redraw within 4 (801 points); a present",
          "within 8 page copies for the whole screen and within 4 for a marker drag.", ""]

rb = [b for b in reader.get("benchmarks", []) if b.get("aggregate_name") in (None, "median")]
if rb:
    lines += ["## Reader", "",
              "Two-port files with 17 significant digits per number. Arguments: points / format of the",
              "option line (0 DB, 1 MA, 2 RI). `PlainRead` reads the file into memory; `Read` is the reader;",
              "`ReadDeriveConvert` is a whole load (`<true>` reflview, `<false>` transview); `Recompute`",
              "converts every point again: display mode / parameter choice (1 one, 3 both).", "",
              "| benchmark | time | throughput |", "|---|---|---|"]
    for b in rb:
        bps = b.get("bytes_per_second")
        extra = "%.0f MB/s" % (bps / 1e6) if bps else ""
        for k in ("ns_per_point", "ns/point"):
            if k in b:
                extra = "%.1f ns per point" % b[k]
        lines.append("| %s | %.1f us | %s |" % (b["name"], us(b), extra))
    lines.append("")

figs = [l[len("FIGURE "):] for l in cpu.splitlines() if l.startswith("FIGURE ")]
lines += ["## The real window under Xvfb", ""]
lines += ["- " + f for f in figs] if figs else ["- not measured (no Xvfb or the window could not be driven)"]
lines += ["- resident memory of a running reflview: " + rss, ""]
open(out, "w").write("\n".join(lines))
print("\n".join(lines))
EOF
