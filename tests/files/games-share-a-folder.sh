#!/usr/bin/env bash
# Games on one data folder at once. The first to start holds the folder; a
# game started while it runs says so and saves nothing, so no game replaces
# what another banked: the tokens and leaderboard entries in the folder are
# those of the games that saved, all of them. Each game used to write its own
# view whole, and the last to save won (two runs of 413 and 342 left 413).
# Usage: games-share-a-folder.sh VELKARO
set -euo pipefail
velkaro="$1"
work="$(mktemp -d)"
holder=""
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { printf 'games-share-a-folder: %s\n' "$1"; exit 1; }

# One seeded run to its end on folder $1; its summary goes to $work/run-$2.json.
run() {
  "$velkaro" --headless --play 1 --autopilot --seconds 300 --seed "$2" --summary --mute \
    --promotion-url "" --data-dir "$1" 2>"$work/run-$2.log" | tail -n 1 >"$work/run-$2.json"
}

# What the folder holds and what the summaries say, checked together: the
# balance is the sum of the totals of the games that saved, each of those has
# its leaderboard entry, and each game that did not save said so once.
check() {
  /usr/bin/python3 - "$@" <<'PY'
import json, plistlib, sys
data, expected_saved, files = sys.argv[1], sys.argv[2], sys.argv[3:]
runs = []
for f in files:
    with open(f + ".json") as j:
        runs.append(json.loads(j.read()))
    with open(f + ".log") as l:
        runs[-1]["told"] = l.read().count("Error: Another Velkaro game is using the data folder")
def load(name, default):
    try:
        with open(data + "/" + name, "rb") as p:
            return plistlib.load(p)
    except FileNotFoundError:
        return default
for r in runs:
    r.setdefault("saved", True)  # a game that does not say claims it saved
saved = [r for r in runs if r["saved"]]
unsaved = [r for r in runs if not r["saved"]]
problems = []
if expected_saved != "any" and len(saved) != int(expected_saved):
    problems.append("%d games saved, not %s" % (len(saved), expected_saved))
score = load("settings.plist", {}).get("Score", 0)
if score != sum(r["total"] for r in saved):
    problems.append("the balance is %d, the saved totals %s" % (score, [r["total"] for r in saved]))
board = load("GameServices.plist", {}).get("leaderboards", {}).get("0", [])
if sorted(e["score"] for e in board) != sorted(r["total"] for r in saved):
    problems.append("the leaderboard holds %s, the saved totals are %s"
                    % ([e["score"] for e in board], [r["total"] for r in saved]))
for r in runs:
    if r["state"] != "game_over":
        problems.append("seed %d did not end its run" % r["seed"])
    if r["told"] != (0 if r["saved"] else 1):
        problems.append("seed %d (saved: %s) was told %d times" % (r["seed"], r["saved"], r["told"]))
print("\n".join(problems) if problems else
      "%d saved (%s), %d told and unsaved" % (len(saved), [r["total"] for r in saved], len(unsaved)))
sys.exit(1 if problems else 0)
PY
}

# Two games: the second runs while the first holds the folder at the menu.
two="$work/two"
mkdir "$two"
"$velkaro" --headless --skip-intro --frames 1000000000 --mute --promotion-url "" \
  --data-dir "$two" 2>"$work/holder.log" &
holder=$!
# Looked for in the kernel's table of locks: trying the lock here would be a
# third game, which the first could find in its way.
holds() { grep -q "FLOCK .* $holder " /proc/locks; }
for _ in $(seq 1 300); do
  holds && break
  sleep 0.1
done
holds || fail "the first game does not hold the folder"
run "$two" 413
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""
run "$two" 342
check "$two" 1 "$work/run-413" "$work/run-342" || fail "two games, one after the other began"

# Six games started together: however they overlap, nothing saved is lost.
six="$work/six"
mkdir "$six"
pids=()
for seed in 1 2 3 4 5 6; do
  run "$six" "$seed" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
check "$six" any "$work"/run-{1,2,3,4,5,6} || fail "six games at once"
echo "games-share-a-folder: no game lost what another saved"
