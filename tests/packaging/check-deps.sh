#!/usr/bin/env bash
# tools/install-deps --check names the package of a tool or runtime that is
# missing, and fails: each case hides one thing from a copy of PATH.
# Usage: check-deps.sh SOURCE_DIR
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A PATH of links to every program of this one, the first of a name winning.
fake_path() {
    local bin=$1 dir dirs
    mkdir -p "$bin"
    IFS=: read -ra dirs <<<"$PATH"
    for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
        dir=${dirs[i]}
        [[ -d $dir ]] && ln -sf "$dir"/* "$bin"/ 2>/dev/null
    done
}

failed=0
# case | what is hidden | the package the check must name
while IFS='|' read -r name hidden package; do
    bin=$work/$name/bin
    fake_path "$bin"
    case $hidden in
    clang-runtime)
        # A clang whose runtime folder holds no sanitizer library.
        mkdir -p "$work/$name/runtime"
        rm -f "$bin/clang"
        printf '#!/bin/sh\n[ "$1" = --print-runtime-dir ] && echo %s\n' "$work/$name/runtime" \
            >"$bin/clang"
        chmod +x "$bin/clang"
        ;;
    *) rm -f "$bin/$hidden" ;;
    esac
    out=$(PATH=$bin "$source/tools/install-deps" --check 2>&1)
    code=$?
    if [[ $code -eq 0 ]] || ! grep -q "missing $package:" <<<"$out"; then
        echo "FAIL: $name: exit $code, expected a failure naming $package:"
        echo "$out"
        failed=1
    fi
done <<LIST
window-tests|xvfb-run|xvfb
sanitizer-runtime|clang-runtime|libclang-rt-14-dev
package-check|lintian|lintian
asset-pictures|rsvg-convert|librsvg2-bin
dependency-list|dpkg-shlibdeps|dpkg-dev
LIST
exit $failed
