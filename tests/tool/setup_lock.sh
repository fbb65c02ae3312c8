#!/usr/bin/env bash
# scripts/setup.sh while another package manager holds the lock: it waits, says why, and goes
# on once the lock is free; it gives up with apt-get's own exit code when the lock stays
# held, and any other failure of apt-get ends it at once. apt-get and dpkg-query are stand-ins
# on the PATH that count their calls.
# Arguments: build directory, source directory.
set -u
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/bin"
# Every package is missing.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
exit 1
FAKE
# Fails with the lock message (exit 100) for the first LOCKED calls, then as FINAL says.
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
n=$(cat "$COUNT" 2>/dev/null || echo 0)
n=$((n + 1))
echo "$n" >"$COUNT"
echo "apt-get $*" >>"$CALLS"
if [ "$n" -le "$LOCKED" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
exit "$FINAL"
FAKE
# Running as root or not, the stand-in must be the one called.
cat >"$work/bin/sudo" <<'FAKE'
#!/usr/bin/env bash
exec "$@"
FAKE
chmod +x "$work/bin/"*

run() {  # LOCKED FINAL WAIT: runs the setup, leaves its output in $work/out and returns its code
    rm -f "$work/count" "$work/calls"
    env PATH="$work/bin:$PATH" COUNT="$work/count" CALLS="$work/calls" LOCKED="$1" FINAL="$2" \
        VIEWER_APT_WAIT="$3" VIEWER_APT_RETRY=0.1 bash "$src/scripts/setup.sh" >"$work/out" 2>&1
}

# The lock is held for the first two calls: the update runs on the third, then the install.
run 2 0 60; rc=$?
[ $rc -eq 0 ] || fail "a lock freed after two tries: setup exited $rc"
[ "$(grep -c "holds the lock" "$work/out")" = 2 ] || fail "the waits were not reported twice: $(cat "$work/out")"
[ "$(grep -c update "$work/calls")" = 3 ] || fail "update was not run three times: $(cat "$work/calls")"
grep -q "install -y -qq build-essential" "$work/calls" || fail "the install did not follow"

# The lock stays held: it gives up with exit code 100 and says so.
run 1000 0 1; rc=$?
[ $rc -eq 100 ] || fail "a lock never freed: setup exited $rc, not 100"
grep -q "still held after 1 s: giving up" "$work/out" || fail "giving up was not reported: $(cat "$work/out")"
grep -q "install" "$work/calls" && fail "the install ran after the update gave up"

# Another failure is not waited on.
run 0 2 60; rc=$?
[ $rc -eq 2 ] || fail "apt-get failing with 2: setup exited $rc"
grep -q "holds the lock" "$work/out" && fail "a failure without the lock was taken for the lock"
[ "$(wc -l <"$work/calls")" = 1 ] || fail "a failure without the lock was tried again"

[ $failures -eq 0 ] && echo "setup waits for the package manager's lock"
exit $((failures > 0))
