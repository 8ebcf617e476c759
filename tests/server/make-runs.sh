#!/usr/bin/env bash
# Real recordings for the board's tests: the built-in driver's run of every
# vehicle on seed 7's ground, of vehicles 1 and 2 on seed 11's, and of vehicle
# 1 in world 2 and of vehicle 1 with upgrades bought, each as its best-run
# file writes it (run-V.vrun, run-V-11.vrun, run-1-world2.vrun,
# run-1-upgraded.vrun in OUT).
# Usage: make-runs.sh VELKARO OUT
set -euo pipefail
velkaro=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
drive() {
    local vehicle=$1 seed=$2 name=$3 world=${4:-1} upgrades=${5:-0,0,0,0} data best
    data=$(mktemp -d)
    "$velkaro" --headless --play "$vehicle" --world "$world" --upgrades "$upgrades" --autopilot \
        --seconds 600 --seed "$seed" --data-dir "$data" >/dev/null 2>&1
    best=$data/replays/best-$vehicle.vrun
    [[ $world == 1 ]] || best=$data/replays/best-$vehicle-$world.vrun
    if [[ ! -f $best ]]; then
        echo "make-runs: vehicle $vehicle in world $world on seed $seed left no best run" >&2
        exit 1
    fi
    cp "$best" "$out/$name"
    rm -rf "$data"
}
pids=()
for vehicle in 1 2 3 4 5 6 7; do
    drive "$vehicle" 7 "run-$vehicle.vrun" &
    pids+=($!)
done
drive 1 11 run-1-11.vrun &
pids+=($!)
drive 2 11 run-2-11.vrun &
pids+=($!)
drive 1 7 run-1-world2.vrun 2 &
pids+=($!)
drive 1 7 run-1-upgraded.vrun 1 2,1,3,1 &
pids+=($!)
for pid in "${pids[@]}"; do
    wait "$pid"
done
echo "make-runs: $(ls "$out" | wc -l) recordings in $out"
