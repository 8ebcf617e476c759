#!/usr/bin/env bash
# Builds the Debian package of a build tree into a scratch folder and checks
# what a packager's tools check: the control fields (the dependencies that
# dpkg-shlibdeps found match the fallback used without it, xdg-utils
# recommended, description lines that fit), the files Debian asks for, the
# program's hardening, and lintian (when installed) with no error or warning.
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
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Section) == games ]] || fail "Section is $(field Section), not games"
grep -qw xdg-utils <<<"$(field Recommends)" || fail "xdg-utils is not recommended"
# One list, however it was made: the same packages and versions.
normalise() { tr -d '\n' | sed 's/, */\n/g; s/^ *//' | sort; }
fallback=$(normalise <"$build/fallback-depends.txt")
depends=$(field Depends | normalise)
[[ "$depends" == "$fallback" ]] ||
    fail "Depends and the fallback list differ:$(diff <(echo "$fallback") <(echo "$depends") | sed 's/^/ /')"
long=$(field Description | awk 'length > 80') || true
[[ -z "$long" ]] || fail "description lines over 80 characters: $long"

dpkg-deb -x "$deb" "$work/root"
for f in usr/games/velkaro usr/share/doc/velkaro/copyright usr/share/doc/velkaro/changelog.gz \
    usr/share/man/man6/velkaro.6.gz; do
    [[ -f "$work/root/$f" ]] || fail "$f is not in the package"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$work/root/usr/share/doc/velkaro/copyright" || fail "the copyright file is not machine-readable"

if [[ $hardening == hardened ]]; then
    program=$work/root/usr/games/velkaro
    readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
    dynamic=$(readelf -dW "$program")
    grep -Eq '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' <<<"$dynamic" ||
        fail "the program is not bound at start (no -z now)"
    grep -Eq '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic" || fail "the program is not position-independent"
    symbols=$(readelf --dyn-syms -W "$program")
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
    grep -Eq '__[a-z_]+_chk\b' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
        fail "the program calls no fortified function"
fi

if command -v lintian >/dev/null; then
    report=$(lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges') || true
    [[ -z "$report" ]] || printf '%s\n' "$report"
    ! grep -q '^[EW]:' <<<"$report" || fail "lintian has errors or warnings"
else
    echo "check-deb: lintian is not installed (tools/install-deps installs it); not run"
fi
echo "check-deb: ok"
