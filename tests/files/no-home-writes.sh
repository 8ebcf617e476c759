#!/usr/bin/env bash
# Tests and benchmarks never write into a player's folders. Every command
# given runs with HOME and the four XDG folders pointed into one empty scratch
# folder, side by side; the folder must still be empty when all of them have
# passed. The program's own scripts keep their files in --data-dir. A command
# "--each BINARY" runs every test of a GoogleTest binary in a process of its
# own, as ctest does, for binaries whose tests each need a fresh process.
# Usage: no-home-writes.sh COMMAND [ARGS...] [-- COMMAND [ARGS...]]...
set -uo pipefail
root="$(mktemp -d)"
logs="$(mktemp -d)"
trap 'rm -rf "$root" "$logs"' EXIT
mkdir "$root/home"

commands=()
current=""
for arg in "$@"; do
    if [ "$arg" = "--" ]; then
        commands+=("$current")
        current=""
    else
        current+="$(printf '%q ' "$arg")"
    fi
done
[ -n "$current" ] && commands+=("$current")

# Every test of a GoogleTest binary, one process each.
each() {
    local binary="$1" suite="" line name
    while IFS= read -r line; do
        name="${line%%#*}"
        name="${name//[[:space:]]/}"
        if [[ "$line" == " "* ]]; then
            "$binary" --gtest_filter="$suite$name" || return 1
        else
            suite="$name"
        fi
    done < <("$binary" --gtest_list_tests)
}

pids=()
for i in "${!commands[@]}"; do
    (
        export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
            XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state"
        eval "${commands[$i]/#--each /each }"
    ) >"$logs/$i" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "no-home-writes: failed: ${commands[$i]}"
        tail -n 20 "$logs/$i"
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1

written="$(find "$root" -mindepth 1 ! -path "$root/home")"
if [ -n "$written" ]; then
    echo "no-home-writes: written into the player's folders:"
    echo "$written"
    exit 1
fi
echo "no-home-writes: ${#commands[@]} commands ran and wrote nothing into HOME or the XDG folders"
