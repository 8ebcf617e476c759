#!/usr/bin/env bash
# The example drawing in Inkscape's own style, normalised by the level tool,
# plays: the autopilot drives 30 seconds over its shapes without a crash.
# Usage: example-plays.sh VELKARO SOURCE_DIR
set -euo pipefail
velkaro=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source/tools/normalize-level" "$source/art/levels/example.svg" "$work/example.svg"
"$source/tools/normalize-level" --check "$work/example.svg"
summary=$("$velkaro" --headless --level "$work/example.svg" --play 1 --autopilot --seed 7 \
    --seconds 30 --summary --data-dir "$work/data" 2>/dev/null | tail -n 1)
echo "$summary"
/usr/bin/python3 -c '
import json, sys
s = json.loads(sys.argv[1])
sys.exit(0 if s["scene"] == "HelloWorld" and s["frames"] == 1800 and s["distance"] > 10 else 1)' "$summary"
