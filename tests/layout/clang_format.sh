#!/usr/bin/env bash
# Every tracked C++ source and header is laid out as .clang-format says: clang-format would
# change nothing. Prints the files that differ and how to mend them.
# Usage: clang_format.sh SOURCE_DIR
set -uo pipefail
top=${1:?source directory}
cd "$top" || exit 2
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed (scripts/setup.sh installs it)"
    exit 1
fi

# Files allowed out of the layout for a while (none now). A listed file that is already in the
# layout fails the check too, so the list never goes stale.
pending=()

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build\* -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi

failed=0
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    listed=0
    for p in "${pending[@]}"; do [ "$p" = "$f" ] && listed=1; done
    if clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        if [ $listed = 1 ]; then
            echo "already in the layout: $f (take it off the list in $0)"
            failed=1
        fi
    elif [ $listed = 0 ]; then
        echo "not in the layout: $f"
        failed=1
    fi
done
if [ $failed = 1 ]; then
    echo "mend with: clang-format -i FILE (from $top)"
else
    echo "every source follows .clang-format"
fi
exit $failed
