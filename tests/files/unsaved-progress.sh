#!/usr/bin/env bash
# A save the disk refuses is told to the player. On a read-only folder, a full
# disk and under a file-size limit, a run to its end shows its tokens, keeps
# the folder as it was (342 tokens, no best run, no temporary file), says why
# in one message box (once, though the balance, the leaderboard and the best
# run all fail) and its summary says "saved": false. It used to say nothing
# but log lines. The read-only folder and the full disk are mounted in a
# mount namespace of the test's own; without one those cases are skipped.
# Usage: unsaved-progress.sh VELKARO
set -euo pipefail
velkaro="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A balance of 342.
settings() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
  printf '<key>Score</key><integer>342</integer>\n</dict>\n</plist>\n'
}

# $1 the case, $2 the words its message must hold, then the command that runs
# the game (on $data, its output in $work/out, its log in $work/log).
check() {
  local name="$1" words="$2"
  shift 2
  local before status=0
  before="$(settings)"
  "$@" || status=$?
  local log
  log="$(cat "$work/log")"
  fail() { printf 'unsaved-progress (%s): %s\n%s\n' "$name" "$1" "$log"; exit 1; }
  [ "$status" -eq 0 ] || fail "the game ended with exit code $status"
  local summary
  summary="$(tail -n 1 "$work/out")"
  grep -q '"state": "game_over"' <<<"$summary" || fail "the run did not end: $summary"
  grep -q '"saved": false' <<<"$summary" || fail "the summary does not say it is unsaved: $summary"
  /usr/bin/python3 -c 'import json, sys; r = json.loads(sys.argv[1]); sys.exit(r["tokens"] != 342 + r["total"])' \
    "$summary" || fail "the run does not show the tokens it earned: $summary"
  local told
  told="$(grep -c '^Error: Your progress could not be saved' <<<"$log" || true)"
  [ "$told" -eq 1 ] || fail "the player was told $told times"
  grep -q "^Error: Your progress could not be saved: $words" <<<"$log" ||
    fail "the message does not say: $words"
  [ "$(cat "$work/after")" = "$before" ] || fail "settings.plist was changed"
  [ ! -e "$work/best" ] || fail "a best run was written"
  [ -z "$(cat "$work/leftover")" ] || fail "temporary files left: $(cat "$work/leftover")"
  echo "unsaved-progress ($name): told once, the folder kept what it held"
}

# Runs the game on $1, with a file-size limit of $2 blocks when given; its
# output and log go through pipes, which the limit leaves alone. Then notes
# what the folder holds.
play() {
  # shellcheck disable=SC2016
  { bash -c 'ulimit -f "$1"; shift; exec "$@"' _ "${2:-unlimited}" "$velkaro" --headless \
      --play 1 --autopilot --seconds 300 --seed 7 --summary --mute --promotion-url "" \
      --data-dir "$1" 2>&1 1>&3 3>&- | cat >"$work/log"; } 3>&1 | cat >"$work/out"
}
note() {
  cat "$1/settings.plist" >"$work/after"
  if [ -e "$1/replays/best-1.vrun" ]; then touch "$work/best"; fi
  find "$1" -name '*.tmp*' >"$work/leftover"
}

limited() {
  local data="$work/limited"
  mkdir "$data"
  settings >"$data/settings.plist"
  play "$data" 0 && note "$data"
}
check "file-size limit" "there is no room left" limited

if ! unshare -rm true 2>/dev/null; then
  echo "unsaved-progress: no mount namespace here; read-only folder and full disk skipped"
  exit 0
fi
export -f play note settings
export velkaro work

read_only() {
  local data="$work/read-only"
  mkdir "$data"
  settings >"$data/settings.plist"
  unshare -rm bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
    { play "$1" && note "$1"; }' _ "$data"
}
check "read-only folder" "the data folder cannot be written" read_only

full() {
  local data="$work/full"
  mkdir "$data"
  # shellcheck disable=SC2016
  unshare -rm bash -c 'mount -t tmpfs -o size=64k tmpfs "$1" && settings >"$1/settings.plist" &&
    { dd if=/dev/zero of="$1/filler" bs=1k 2>/dev/null || true; } && play "$1" && note "$1"' \
    _ "$data"
}
check "full disk" "there is no room left" full
