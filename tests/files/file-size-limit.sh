#!/usr/bin/env bash
# Under a file-size limit smaller than the settings file, a save fails like
# any other write: the game runs on and exits 0, says why in its log, keeps
# the old file as it was and leaves no temporary file behind. It used to die
# of SIGXFSZ (exit 153) with the temporary file left over. A log written to a
# file at the limit fails the same way.
# Usage: file-size-limit.sh VELKARO
set -euo pipefail
velkaro="$1"
data="$(mktemp -d)"
before="$(mktemp)"
trap 'rm -rf "$data" "$before"' EXIT

{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
  for i in $(seq 1 100); do printf '<key>key%d</key><integer>%d</integer>\n' "$i" "$i"; done
  printf '</dict>\n</plist>\n'
} >"$data/settings.plist"
cp "$data/settings.plist" "$before"

# One block: the log goes through a pipe, which the limit leaves alone.
status=0
log="$( (ulimit -f 1; exec "$velkaro" --headless --play 2 --frames 5 --mute --data-dir "$data") 2>&1)" ||
  status=$?
fail() { printf 'file-size-limit: %s\n%s\n' "$1" "$log"; exit 1; }
[ "$status" -eq 0 ] || fail "the game ended with exit code $status"
grep -q "File too large" <<<"$log" || fail "the log does not say why the save failed"
cmp -s "$data/settings.plist" "$before" || fail "settings.plist was changed"
leftover="$(find "$data" -name '*.tmp*')"
[ -z "$leftover" ] || fail "temporary files left: $leftover"
echo "file-size-limit: the save failed cleanly and the game ran on"

# With its log going to a file at the limit, the game's first line fails, not
# the game: it used to die of SIGXFSZ there, before any save.
status=0
log="(nothing: the log is cut at the limit)"
(ulimit -f 0; exec "$velkaro" --headless --play 2 --frames 5 --mute --data-dir "$data" \
  >"$data/log" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "with its log in a file at the limit, the game ended with exit code $status"
echo "file-size-limit: a log at the limit is cut short and the game runs on"
