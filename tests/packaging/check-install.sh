#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop expects:
# the program, its assets where it looks for them, the desktop entry, the
# AppStream file, the icon, the man page and the licence; then plays ten frames
# from there.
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

for f in games/velkaro \
    share/velkaro/assets/hd/Velkaro1.svg \
    share/velkaro/assets/hd/Scene.plist \
    share/applications/velkaro.desktop \
    share/metainfo/io.velkaro.velkaro.metainfo.xml \
    share/icons/hicolor/256x256/apps/velkaro.png \
    share/man/man6/velkaro.6.gz \
    share/doc/velkaro/copyright \
    share/doc/velkaro/changelog.gz \
    sbin/velkaro-board \
    share/man/man8/velkaro-board.8.gz \
    lib/systemd/system/velkaro-board.service; do
    [[ -f "$prefix/usr/$f" ]] || fail "$f not installed"
done
velkaro=$prefix/usr/games/velkaro
[[ -x "$velkaro" ]] || fail "games/velkaro is not executable"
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
metainfo=$prefix/usr/share/metainfo/io.velkaro.velkaro.metainfo.xml
grep -q '<launchable type="desktop-id">velkaro.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch velkaro.desktop"
# The desktop's own validators, when they are installed, have nothing to say.
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) && [[ -z "$out" ]] ||
        fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --pedantic --no-net --explain "$metainfo" 2>&1) &&
        ! grep -q '^[EWIP]:' <<<"$out" || fail "appstreamcli validate --pedantic: $out"
fi

version=$("$velkaro" --version | awk '{print $2}')
release=$(grep -o "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo") ||
    fail "no metainfo release for $version"
release_date=${release##*date=}
man_page=$(gzip -dc "$prefix/usr/share/man/man6/velkaro.6.gz")
# The man page's date is that of the release it describes.
grep -q "^\.TH VELKARO 6 $release_date \"velkaro $version\"" <<<"$man_page" ||
    fail "the man page's title line is not for $version of $release_date: $(head -1 <<<"$man_page")"
gzip -dc "$prefix/usr/share/doc/velkaro/changelog.gz" | head -1 | grep -q "^velkaro ($version) " ||
    fail "the changelog's latest entry is not $version"

# The man page names every flag --help lists, and every control.
man_text=$(sed 's/\\-/-/g' <<<"$man_page")
help_text=$("$velkaro" --help)
for flag in $(grep -o -- '--[a-z][a-z-]*' <<<"$help_text" | sort -u) F3 F5 F11 F12 Escape \
    Gamepad Keyboard Touch; do
    grep -q -- "$flag" <<<"$man_text" || fail "the man page does not mention $flag"
done

# From the installed place, with no --assets: the assets are found next to it.
data=$(mktemp -d -p "$prefix")
summary=$(cd / && SDL_AUDIODRIVER=dummy "$velkaro" --headless --frames 10 \
    --summary --data-dir "$data" --play 1 --promotion-url "" 2>"$prefix/log")
grep -q '"frames": 10' <<<"$summary" || fail "the installed program did not play: $summary"
grep -q '"scene": "HelloWorld"' <<<"$summary" || fail "no run from the installed place: $summary"
if grep -qi 'no such file\|cannot\|not found' "$prefix/log"; then
    cat "$prefix/log" >&2
    fail "the installed program missed files"
fi
echo "check-install: ok"
