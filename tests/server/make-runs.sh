#!/usr/bin/env bash
# Real recordings for the board's tests: the built-in driver's run of every
# vehicle on seed 7's ground, and of vehicles 1 and 2 on seed 11's, each as
# its best-run file writes it (run-V.vrun, run-V-11.vrun in OUT).
# Usage: make-runs.sh VELKARO OUT
set -euo pipefail
velkaro=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
drive() {
    local vehicle=$1 seed=$2 name=$3 data
    data=$(mktemp -d)
    "$velkaro" --headless --play "$vehicle" --autopilot --seconds 600 --seed "$seed" \
        --data-dir "$data" >/dev/null 2>&1
    if [[ ! -f $data/replays/best-$vehicle.vrun ]]; then
        echo "make-runs: vehicle $vehicle on seed $seed left no best run" >&2
        exit 1
    fi
    cp "$data/replays/best-$vehicle.vrun" "$out/$name"
    rm -rf "$data"
}
for vehicle in 1 2 3 4 5 6 7; do
    drive "$vehicle" 7 "run-$vehicle.vrun" &
done
drive 1 11 run-1-11.vrun &
drive 2 11 run-2-11.vrun &
wait
echo "make-runs: $(ls "$out" | wc -l) recordings in $out"
