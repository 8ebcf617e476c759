#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop expects:
# the program, its assets where it looks for them, the desktop entry, the
# AppStream file, the icon and the man page; then plays ten frames from there.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "check-install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix/usr" >/dev/null

for f in bin/velkaro \
    share/velkaro/assets/hd/Velkaro1.svg \
    share/velkaro/assets/hd/Scene.plist \
    share/applications/velkaro.desktop \
    share/metainfo/io.velkaro.Velkaro.metainfo.xml \
    share/icons/hicolor/256x256/apps/velkaro.png \
    share/man/man6/velkaro.6; do
    [[ -f "$prefix/usr/$f" ]] || fail "$f not installed"
done
[[ -x "$prefix/usr/bin/velkaro" ]] || fail "bin/velkaro is not executable"
# Every asset the build tree plays with is installed.
(cd "$source/assets/hd" && find . -type f | sort) >"$prefix/want"
(cd "$prefix/usr/share/velkaro/assets/hd" && find . -type f | sort) >"$prefix/have"
diff -u "$prefix/want" "$prefix/have" >&2 || fail "installed assets differ from assets/hd"

desktop=$prefix/usr/share/applications/velkaro.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ "${exec_line%% *}" == velkaro ]] || fail "Exec= does not start velkaro: $exec_line"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f "$prefix/usr/share/icons/hicolor/256x256/apps/$icon.png" ]] || fail "no icon named $icon"
grep -qx 'Type=Application' "$desktop" || fail "the desktop entry is not an application"
metainfo=$prefix/usr/share/metainfo/io.velkaro.Velkaro.metainfo.xml
grep -q '<launchable type="desktop-id">velkaro.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch velkaro.desktop"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$metainfo" >/dev/null ||
        fail "appstreamcli refuses the metainfo"
fi

version=$("$prefix/usr/bin/velkaro" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$metainfo" || fail "no metainfo release for $version"
grep -q "\"velkaro $version\"" "$prefix/usr/share/man/man6/velkaro.6" ||
    fail "the man page is not for $version"

# The man page names every flag --help lists, and every control.
man_text=$(sed 's/\\-/-/g' "$prefix/usr/share/man/man6/velkaro.6")
help_text=$("$prefix/usr/bin/velkaro" --help)
for flag in $(grep -o -- '--[a-z][a-z-]*' <<<"$help_text" | sort -u) F3 F5 F11 F12 Escape \
    Gamepad Keyboard Touch; do
    grep -q -- "$flag" <<<"$man_text" || fail "the man page does not mention $flag"
done

# From the installed place, with no --assets: the assets are found next to it.
data=$(mktemp -d -p "$prefix")
summary=$(cd / && SDL_AUDIODRIVER=dummy "$prefix/usr/bin/velkaro" --headless --frames 10 \
    --summary --data-dir "$data" --play 1 --promotion-url "" 2>"$prefix/log")
grep -q '"frames": 10' <<<"$summary" || fail "the installed program did not play: $summary"
grep -q '"scene": "HelloWorld"' <<<"$summary" || fail "no run from the installed place: $summary"
if grep -qi 'no such file\|cannot\|not found' "$prefix/log"; then
    cat "$prefix/log" >&2
    fail "the installed program missed files"
fi
echo "check-install: ok"
