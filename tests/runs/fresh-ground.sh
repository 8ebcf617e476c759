#!/usr/bin/env bash
# Every launch lays fresh ground: two runs without --seed start from different
# seeds; two runs with --seed 7 lay the same ground and drive to the same end.
# Usage: fresh-ground.sh VELKARO
set -euo pipefail
velkaro=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "fresh-ground: $*" >&2
    exit 1
}

# The summary's seed and distance of a short driven run.
run() {
    "$velkaro" --headless --play 1 --autopilot --seconds 5 --summary "$@" \
        --data-dir "$(mktemp -d -p "$work")" 2>/dev/null |
        tail -n 1 | grep -o '"seed": [0-9]*, "distance": [0-9]*'
}

first=$(run)
second=$(run)
[[ -n $first ]] || fail "no seed in the summary"
[[ ${first%%,*} != "${second%%,*}" ]] || fail "two launches laid the same ground: $first"
seeded=$(run --seed 7)
again=$(run --seed 7)
[[ $seeded == '"seed": 7,'* ]] || fail "--seed 7 ran $seeded"
[[ $seeded == "$again" ]] || fail "--seed 7 ran $seeded, then $again"
echo "fresh-ground: ok"
