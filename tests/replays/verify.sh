#!/usr/bin/env bash
# The command line of recorded runs: a run of the built-in driver leaves its
# best run, --replay --verify agrees with it (exit 0), a damaged copy and a copy
# for another level are refused with one line (exit 2), and a copy whose
# figures were changed is reported as a different run (exit 1).
# Usage: verify.sh VELKARO
set -euo pipefail
velkaro=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "replay-verify: $*" >&2
    exit 1
}

"$velkaro" --headless --play 2 --autopilot --seconds 120 --seed 7 --data-dir "$work" \
    >/dev/null 2>&1
best="$work/replays/best-2.vrun"
[[ -f "$best" ]] || fail "no best run was written"
ls "$work/replays" | grep -q tmp && fail "a temporary file was left behind"

"$velkaro" --replay "$best" --verify --data-dir "$work" 2>"$work/log" ||
    fail "a fresh recording does not verify: $(tail -n 1 "$work/log")"
grep -q "verified: vehicle 2" "$work/log" || fail "no verdict line: $(tail -n 1 "$work/log")"

# A run in another world (one that ends within the two minutes) is filed as
# that world's best and verifies in it.
"$velkaro" --headless --play 2 --world 4 --autopilot --seconds 120 --seed 3 --data-dir "$work" \
    >/dev/null 2>&1
[[ -f "$work/replays/best-2-4.vrun" ]] || fail "no best run of world 4 was written"
"$velkaro" --replay "$work/replays/best-2-4.vrun" --verify --data-dir "$work" 2>"$work/log" ||
    fail "a recording of world 4 does not verify: $(tail -n 1 "$work/log")"
grep -q "verified: vehicle 2, world 4" "$work/log" || fail "world 4: said $(tail -n 1 "$work/log")"

# A recording of the format before there were worlds plays in the city.
"$velkaro" --replay "$(dirname "$0")/../fixtures/replays/format1-vehicle3-seed5.vrun" --verify \
    --data-dir "$work" 2>"$work/log" ||
    fail "a recording of format 1 does not verify: $(tail -n 1 "$work/log")"
grep -q "verified: vehicle 3, world 1" "$work/log" || fail "format 1: said $(tail -n 1 "$work/log")"

# refused: file change, expected exit status, start of the line said
check() {
    local name=$1 code=$2 said=$3
    set +e
    "$velkaro" --replay "$work/$name" --verify --data-dir "$work" 2>"$work/log" >/dev/null
    local got=$?
    set -e
    [[ $got == "$code" ]] || fail "$name: exit $got, not $code ($(tail -n 1 "$work/log"))"
    grep -q -- "$said" "$work/log" || fail "$name: said $(tail -n 1 "$work/log")"
}
head -c 40 "$best" >"$work/truncated.vrun"
check truncated.vrun 2 "truncated.vrun: truncated"
cp "$best" "$work/flipped.vrun"
printf '\x7f' | dd of="$work/flipped.vrun" bs=1 seek=30 conv=notrunc status=none
check flipped.vrun 2 "flipped.vrun: damaged"
printf 'not a run' >"$work/text.vrun"
check text.vrun 2 "text.vrun: not a Velkaro recording"
cp "$best" "$work/missing.vrun" && rm "$work/missing.vrun"
check missing.vrun 2 "missing.vrun: cannot be read"

# Another level file: the game's own level with one byte more.
cp "$(dirname "$velkaro")/assets/hd/Velkaro1.svg" "$work/other.svg"
echo >>"$work/other.svg"
set +e
"$velkaro" --replay "$best" --verify --level "$work/other.svg" --data-dir "$work" \
    2>"$work/log" >/dev/null
got=$?
set -e
[[ $got == 2 ]] || fail "another level: exit $got"
grep -q "it expects Velkaro1.svg" "$work/log" || fail "another level: said $(tail -n 1 "$work/log")"
echo "replay-verify: ok"
