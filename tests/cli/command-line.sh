#!/usr/bin/env bash
# The program's command line end to end: the = forms work, a bad line is
# refused with exit status 2 and one line that points at --help, and in a
# window --seconds ends the program even after the run's result is up (game
# time stands still there).
# Usage: command-line.sh VELKARO [X_SERVER_RUNNER]
#   (the window's part runs under the runner, tools/with-x-server, when given)
set -uo pipefail
velkaro=$1
with_x=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# args | expected exit status | what stderr's one line says ("" for a good line)
while IFS='|' read -r args code said; do
    read -ra argv <<<"$args"
    err=$("$velkaro" "${argv[@]}" --data-dir "$work/data" 2>&1 >/dev/null)
    got=$?
    [ "$got" -eq "$code" ] || fail "$args: exit $got, not $code: $err"
    if [ -n "$said" ]; then
        [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$args: more than one line: $err"
        grep -qF -- "$said" <<<"$err" || fail "$args: said \"$err\", not \"$said\""
        grep -qF -- "try --help" <<<"$err" || fail "$args: no \"try --help\": $err"
    fi
done <<LIST
--headless --frames=2 --size=800x600 --mute|0|
--headless --play=2 --autopilot --seconds=0.5|0|
--frobnicate|2|unknown option: --frobnicate
--headless|2|--headless needs --frames N or --seconds S
--headless --autopilot --seconds 30|2|--autopilot needs --play N
--size=8x6|2|bad value for --size: 8x6
LIST

if [ -n "$with_x" ] && command -v Xvfb >/dev/null; then
    # The run is over after about 6.5 s of game time; the limit lies beyond.
    start=$(date +%s)
    # D-Bus and the X drivers leave allocations the leak checker reports (as
    # for window_tests); the program's own are checked headless above.
    summary=$(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
        timeout 60 "$with_x" "$velkaro" --play 1 --seed 7 \
        --seconds 9 --mute --summary --data-dir "$work/window" 2>/dev/null | tail -n 1)
    got=$?
    took=$(($(date +%s) - start))
    [ "$got" -eq 0 ] || fail "a window with --seconds 9 ended with status $got after ${took}s"
    grep -qF '"state": "game_over"' <<<"$summary" || fail "the window's run did not end: $summary"
fi
exit $failed
