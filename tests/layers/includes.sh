#!/usr/bin/env bash
# Every include of our own headers points down the layers, never up or sideways: a file of a
# layer includes only from the layers listed for it below. Tests, benchmarks, tools and fuzz
# targets stand outside the layers and may include anything; no layer includes from them.
# Usage: includes.sh SOURCE_DIR
set -uo pipefail
top=${1:?source directory}
cd "$top" || exit 2

# The layers each layer may include from (its own included).
declare -A uses=(
    [platform]="platform"
    [core]="core"
    [formats]="core formats"
    [quantities]="core quantities"
    [display]="core platform display"
    [ui]="core platform formats quantities display ui"
    [shell]="core platform formats quantities display ui shell"
    [apps]="core platform formats quantities display ui shell apps"
)

# Known breaks of the order, each "FILE INCLUDED" (none now). An entry whose include is gone
# fails the check too, so the list never goes stale.
known=()

failed=0
declare -A seen=()
while IFS= read -r file; do
    layer=${file%%/*}
    while IFS= read -r inc; do
        target=${inc%%/*}
        [ "$target" = "$inc" ] && continue  # a header beside the file, no folder named
        ok=0
        for l in ${uses[$layer]}; do [ "$l" = "$target" ] && ok=1; done
        [ $ok = 1 ] && continue
        for k in "${known[@]}"; do
            if [ "$k" = "$file $inc" ]; then ok=1; seen[$k]=1; fi
        done
        [ $ok = 1 ] && continue
        echo "$file includes \"$inc\": layer $layer may include only from: ${uses[$layer]}"
        failed=1
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find platform core formats quantities display ui shell apps -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

for k in "${known[@]}"; do
    if [ -z "${seen[$k]:-}" ]; then
        echo "known exception \"$k\" no longer occurs: take it off the list in $0"
        failed=1
    fi
done

[ $failed = 0 ] && echo "every include points down the layers"
exit $failed
