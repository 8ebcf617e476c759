#!/usr/bin/env bash
# A --level file that cannot be played is refused before the game starts, and
# --dump-level refuses it the same way: exit code 2 and one line naming the file
# and why.
# Usage: bad-level-refused.sh VELKARO
set -uo pipefail
velkaro=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/folder.svg"
printf '<svg width="10" height="10"><g>' >"$work/cut.svg"
truncate -s $((8 * 1024 * 1024 + 1)) "$work/huge.svg"

failed=0
# option | file | what the message must say
while IFS='|' read -r option file reason; do
    out=$("$velkaro" --headless --play 1 --frames 5 --data-dir "$work/data" "$option" "$file" 2>&1)
    code=$?
    wrong=0
    [ "$code" -eq 2 ] || wrong=1
    grep -qF -- "$file" <<<"$out" || wrong=1
    grep -qF -- "$reason" <<<"$out" || wrong=1
    # Only a file that was read is judged as XML.
    if [ "$reason" != "not well-formed XML" ] && grep -qF "well-formed" <<<"$out"; then
        wrong=1
    fi
    if [ "$wrong" -ne 0 ]; then
        echo "FAIL: $option $file: exit $code, expected 2 and \"$reason\":"
        echo "$out"
        failed=1
    fi
done <<LIST
--level|$work/missing.svg|no such file
--level|$work/folder.svg|no such file
--level|$work/huge.svg|file too large
--level|$work/cut.svg|not well-formed XML
--dump-level|$work/missing.svg|no such file
--dump-level|$work/folder.svg|no such file
--dump-level|$work/huge.svg|file too large
--dump-level|$work/cut.svg|not well-formed XML
LIST
exit $failed
