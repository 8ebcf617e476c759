#!/usr/bin/env bash
# The sounds asked for before the first frame (the logo's, a run's start and
# music) are heard in a window: SDL's disk driver writes what the game plays
# to a file, which must hold more than silence. They used to be dropped, as
# the sound device opens only after the first frame.
# Usage: start-up-sounds.sh VELKARO (under a display, e.g. xvfb-run -a)
set -euo pipefail
velkaro="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Non-zero 16-bit samples in a raw sound file.
heard() { od -An -v -td2 -w2 "$1" | grep -cv '^ *0$' || true; }

cases=(
  "the logo|--seconds 3"
  "a run from the command line|--play 1 --seconds 3"
)
failed=0
for row in "${cases[@]}"; do
  what="${row%%|*}"
  read -ra args <<<"${row#*|}"
  sound="$scratch/sound.raw"
  rm -rf "$sound" "$scratch/data"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" \
    "$velkaro" --data-dir "$scratch/data" "${args[@]}" >/dev/null 2>"$scratch/log" || {
    echo "start-up-sounds: $what: the game failed"; cat "$scratch/log"; failed=1; continue; }
  if [ ! -s "$sound" ]; then
    echo "start-up-sounds: $what: no sound device opened"; cat "$scratch/log"; failed=1
    continue
  fi
  samples="$(heard "$sound")"
  if [ "$samples" -eq 0 ]; then
    echo "start-up-sounds: $what: $(stat -c %s "$sound") bytes of sound, all silent"
    failed=1
  else
    echo "start-up-sounds: $what: $samples samples heard"
  fi
done
exit "$failed"
