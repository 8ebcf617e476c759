#!/usr/bin/env bash
# Where the program keeps its files, as a player's desktop sees it: progress,
# options and the log each in its XDG folder (the defaults under HOME when the
# variables are of no use), or all in --data-dir; options an older version
# kept in settings.plist moved to options.plist; a quiet terminal unless asked.
# Usage: folders-and-log.sh VELKARO
set -euo pipefail
velkaro="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "folders-and-log: $*" >&2; exit 1; }
# The program with HOME in a fresh folder and the XDG variables as given.
run() {
    local home="$1"; shift
    mkdir -p "$home"
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$home" \
        SDL_AUDIODRIVER=dummy "$@"
}
plist() {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
    while [ $# -gt 0 ]; do printf '<key>%s</key><integer>%s</integer>\n' "$1" "$2"; shift 2; done
    printf '</dict>\n</plist>\n'
}
files() { (cd "$1" && find . -type f | sort | tr '\n' ' '); }
has() { grep -q "<key>$2</key>" "$1"; }

# Unset, empty or relative variables: the defaults under HOME.
for how in unset empty relative; do
    home="$work/$how"
    case $how in
    unset) vars=() ;;
    empty) vars=(XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_STATE_HOME=) ;;
    relative) vars=(XDG_DATA_HOME=data XDG_CONFIG_HOME=config XDG_STATE_HOME=state) ;;
    esac
    run "$home" env "${vars[@]}" "$velkaro" --headless --play 1 --frames 5 2>"$work/err" ||
        fail "$how: exit code $?"
    got="$(files "$home")"
    want="./.local/share/velkaro/settings.plist ./.local/share/velkaro/velkaro.lock ./.local/state/velkaro/velkaro.log "
    [ "$got" = "$want" ] || fail "$how: wrote $got"
    grep -q ' I velkaro .* started' "$home/.local/state/velkaro/velkaro.log" || fail "$how: no log"
    [ ! -s "$work/err" ] || fail "$how: the terminal was not quiet: $(cat "$work/err")"
done

# The variables set, to folders not there yet: nothing under HOME.
home="$work/set"
run "$home" env XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config" \
    XDG_CACHE_HOME="$work/xdg/cache" XDG_STATE_HOME="$work/xdg/state" \
    "$velkaro" --headless --play 1 --frames 5 2>/dev/null
[ -z "$(files "$home")" ] || fail "set: wrote under HOME: $(files "$home")"
got="$(files "$work/xdg")"
[ "$got" = "./data/velkaro/settings.plist ./data/velkaro/velkaro.lock ./state/velkaro/velkaro.log " ] ||
    fail "set: wrote $got"

# An older version's settings.plist: its options move, its progress stays.
home="$work/older"
mkdir -p "$home/.local/share/velkaro"
plist Score 120 character2 1 mute 1 windowWidth 1200 ghost_hidden 1 \
    >"$home/.local/share/velkaro/settings.plist"
run "$home" "$velkaro" --headless --frames 5 --skip-intro 2>/dev/null
settings="$home/.local/share/velkaro/settings.plist"
options="$home/.config/velkaro/options.plist"
for key in Score character2; do has "$settings" $key || fail "older: $key left settings.plist"; done
for key in mute windowWidth ghost_hidden; do
    has "$options" $key || fail "older: $key not in options.plist"
    ! has "$settings" $key || fail "older: $key still in settings.plist"
done
grep -q '<integer>1200</integer>' "$options" || fail "older: the window's width changed"

# The terminal: warnings by default, everything with -v, errors with --quiet.
home="$work/terminal"
mkdir -p "$home/.config/velkaro"
for flags in "" -v --verbose --quiet; do
    echo "not a plist" >"$home/.config/velkaro/options.plist"
    run "$home" "$velkaro" --headless --frames 2 --skip-intro $flags 2>"$work/err"
    chatter=0 warned=0
    grep -q 'Cloud sync (desktop)' "$work/err" && chatter=1
    grep -q 'options.plist.* could not be read' "$work/err" && warned=1
    case "$flags" in
    "") want="0 1" ;;
    --quiet) want="0 0" ;;
    *) want="1 1" ;;
    esac
    [ "$chatter $warned" = "$want" ] || fail "terminal with '$flags': $(cat "$work/err")"
done
[ -f "$home/.config/velkaro/options.plist.bad-1" ] || fail "the unreadable options were not kept"
status=0
run "$home" "$velkaro" --headless --frames 2 -v --quiet 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "-v with --quiet: exit code $status"

# --data-dir: everything in one folder, nothing under HOME.
home="$work/datadir"
run "$home" "$velkaro" --headless --play 1 --frames 5 --data-dir "$work/one" 2>/dev/null
[ -z "$(files "$home")" ] || fail "--data-dir: wrote under HOME: $(files "$home")"
[ "$(files "$work/one")" = "./settings.plist ./velkaro.lock ./velkaro.log " ] ||
    fail "--data-dir: wrote $(files "$work/one")"
echo "folders-and-log: ok"
