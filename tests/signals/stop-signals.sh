#!/usr/bin/env bash
# SIGINT and SIGTERM end a headless run as the end of its time does (its
# summary printed, its settings kept, exit 0), and SIGTERM and SIGHUP end a
# window as closing it does (its place saved). They used to kill the game.
# Usage: stop-signals.sh VELKARO (under a display, e.g. xvfb-run -a)
set -euo pipefail
velkaro="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Job control: a job started in the background keeps SIGINT (else bash ignores it there).
set -m

cases=(
  "SIGINT|headless|--headless --play 3 --autopilot --seconds 100000 --summary"
  "SIGTERM|headless|--headless --play 3 --autopilot --seconds 100000 --summary"
  "SIGTERM|window|--play 3 --size 720x480 --summary"
  "SIGHUP|window|--play 3 --size 720x480 --summary"
)
failed=0
for row in "${cases[@]}"; do
  IFS='|' read -r signal kind options <<<"$row"
  what="$signal to a $kind run"
  data="$scratch/data"
  rm -rf "$data"
  read -ra args <<<"$options"
  "$velkaro" --data-dir "$data" "${args[@]}" >"$scratch/out" 2>"$scratch/log" &
  pid=$!
  # The run has begun once its vehicle is saved.
  for _ in $(seq 200); do
    [ -e "$data/settings.plist" ] && break
    sleep 0.1
  done
  sleep 0.5
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  fail() { echo "stop-signals: $what: $1"; cat "$scratch/log"; failed=1; }
  if [ "$status" -ne 0 ]; then
    fail "exit code $status"
    continue
  fi
  grep -q '"scene": "HelloWorld"' "$scratch/out" || { fail "no summary"; continue; }
  grep -q '<key>number</key>' "$data/settings.plist" || { fail "the settings are gone"; continue; }
  if [ "$kind" = window ] && ! grep -rqs '<key>windowWidth</key>' "$data"; then
    fail "the window's place was not saved"
    continue
  fi
  leftover="$(find "$data" -name '*.tmp-*')"
  [ -z "$leftover" ] || { fail "temporary files left: $leftover"; continue; }
  echo "stop-signals: $what: stopped cleanly"
done
exit "$failed"
