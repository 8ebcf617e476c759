#!/usr/bin/env bash
# Builds the Debian packages of a build tree (the game, velkaro, and the board
# server, velkaro-board) into a scratch folder and checks what a packager's
# tools check: the control fields (the dependencies that dpkg-shlibdeps found
# match the fallback used without it, xdg-utils recommended, the board on the
# game of its own version, description lines that fit), the files Debian asks
# for, the programs' hardening, and lintian (when installed) with no error or
# warning.
# Usage: check-deb.sh BUILD_DIR hardened|plain
set -euo pipefail
build=$1
hardening=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-deb: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/*.deb)
[[ ${#debs[@]} -eq 2 ]] || fail "cpack made not two packages: ${debs[*]}"
deb=$(ls "$work"/velkaro_*.deb)
board=$(ls "$work"/velkaro-board_*.deb)
[[ -f $deb && -f $board ]] || fail "cpack made no velkaro and velkaro-board packages: ${debs[*]}"

# One list, however it was made: the same packages and versions.
normalise() { tr -d '\n' | sed 's/, */\n/g; s/^ *//' | sort; }
# package, its section, its fallback dependency list
check_fields() {
    local package=$1 section=$2 fallback_file=$3 fallback depends long
    [[ $(dpkg-deb -f "$package" Section) == "$section" ]] ||
        fail "$(basename "$package"): Section is $(dpkg-deb -f "$package" Section), not $section"
    fallback=$(normalise <"$fallback_file")
    depends=$(dpkg-deb -f "$package" Depends | normalise)
    [[ "$depends" == "$fallback" ]] ||
        fail "$(basename "$package"): Depends and the fallback list differ:$(diff <(echo "$fallback") <(echo "$depends") | sed 's/^/ /')"
    long=$(dpkg-deb -f "$package" Description | awk 'length > 80') || true
    [[ -z "$long" ]] || fail "$(basename "$package"): description lines over 80 characters: $long"
}
check_fields "$deb" games "$build/fallback-depends.txt"
check_fields "$board" net "$build/board-fallback-depends.txt"
grep -qw xdg-utils <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "xdg-utils is not recommended"
grep -q "velkaro (= $(dpkg-deb -f "$deb" Version))" <<<"$(dpkg-deb -f "$board" Depends)" ||
    fail "the board does not depend on the game of its own version"

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -x "$board" "$work/root"
for f in usr/games/velkaro usr/share/doc/velkaro/copyright usr/share/doc/velkaro/changelog.gz \
    usr/share/man/man6/velkaro.6.gz usr/sbin/velkaro-board usr/share/man/man8/velkaro-board.8.gz \
    usr/lib/systemd/system/velkaro-board.service usr/share/doc/velkaro-board/copyright \
    usr/share/doc/velkaro-board/changelog.gz; do
    [[ -f "$work/root/$f" ]] || fail "$f is not in the packages"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$work/root/usr/share/doc/velkaro/copyright" || fail "the copyright file is not machine-readable"
# The packaged board starts from where it is installed.
"$work/root/usr/sbin/velkaro-board" --version | grep -q "^velkaro-board " ||
    fail "the packaged board does not start"

if [[ $hardening == hardened ]]; then
    for program in "$work/root/usr/games/velkaro" "$work/root/usr/sbin/velkaro-board"; do
        name=$(basename "$program")
        readelf -lW "$program" | grep -q GNU_RELRO || fail "$name has no read-only relocations"
        dynamic=$(readelf -dW "$program")
        grep -Eq '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' <<<"$dynamic" ||
            fail "$name is not bound at start (no -z now)"
        grep -Eq '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic" || fail "$name is not position-independent"
        symbols=$(readelf --dyn-syms -W "$program")
        grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
        grep -Eq '__[a-z_]+_chk\b' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
            fail "$name calls no fortified function"
    done
fi

if command -v lintian >/dev/null; then
    report=$(lintian --display-info "$deb" "$board" 2>&1 | grep -v '^running with root privileges') || true
    [[ -z "$report" ]] || printf '%s\n' "$report"
    ! grep -q '^[EW]:' <<<"$report" || fail "lintian has errors or warnings"
else
    echo "check-deb: lintian is not installed (tools/install-deps installs it); not run"
fi
echo "check-deb: ok"
