#!/usr/bin/env bash
# The desktop release end to end: `cmake --install` into a temporary root (DESTDIR), the installed
# game played headless to the main screen (with the system's settings below the player's) and the
# installed server asked for /healthz, its admin commands on the service's configuration, the
# desktop entry, metainfo and its screenshots, manual pages, icons and service unit checked (the
# unit's exposure by systemd-analyze where it exists), --help held against the README, and, where
# dpkg-deb is found, the .deb built, listed, checked by lintian where it exists, unpacked and
# started, and installed, upgraded and purged on a scratch copy of this system where it allows.
#
#   InstallTest.sh BUILD_DIR SOURCE_DIR VERSION GAMEDIR SBINDIR DATADIR MANDIR SYSCONFDIR UNITDIR
# (the directories as absolute install paths, such as /usr/local/games)
set -euo pipefail

build=$1 source=$2 version=$3 gamedir=$4 sbindir=$5 datadir=$6 mandir=$7 sysconfdir=$8 unitdir=$9
app=org.parkfuse.Parkfuse
work=$(mktemp -d "${TMPDIR:-/tmp}/parkfuse-install-XXXXXX")
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill -9 "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "== $*"; }
need_file() { [ -f "$1" ] || fail "missing $1"; }

# Nothing of the test's own settings may steer the installed programs.
unset PARKFUSE_ASSETS PARKFUSE_DATA_DIR PARKFUSE_BACKEND PARKFUSE_SERVER_DB PARKFUSE_SERVER_SEED_FILE
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Plays the game in ROOT headless from its start to the main screen; its assets must come from
# ROOT's share/parkfuse and nowhere else.
play_to_main() {
    local root=$1 data=$work/data-$2
    local replies
    replies=$(printf '%s\n' '{"cmd":"until","node":"**/buttonBuy","visible":true,"timeout":60}' '{"cmd":"state"}' \
        "{\"cmd\":\"screenshot\",\"path\":\"$work/main-$2.png\"}" '{"cmd":"quit"}' |
        "$root$gamedir/parkfuse" --script - --data-dir "$data" --no-backend --seed 7 --dt 0.1 --log-level debug \
            2>"$work/game-$2.log") || fail "$2: the game exited with $?"
    grep -q '"scene":"Main"' <<<"$replies" && ! grep -q '"ok":false' <<<"$replies" ||
        fail "$2: the game did not reach the main screen: $replies"
    need_file "$work/main-$2.png"
    local folders
    folders=$(sed -n 's/.*Asset folders: //p' "$work/game-$2.log")
    [ "$folders" = "$root$datadir/parkfuse" ] || fail "$2: the game read its assets from $folders"
    if grep -q 'Missing asset' "$work/game-$2.log"; then fail "$2: $(grep 'Missing asset' "$work/game-$2.log")"; fi
    if grep -q 'Settings file' "$work/game-$2.log"; then fail "$2: $(grep 'Settings file' "$work/game-$2.log")"; fi
    need_file "$data/prefs.sqlite3"
}

# The PNG's width and height from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

root=$work/root
share=$root$datadir
step "cmake --install $build with DESTDIR=$root"
if ! DESTDIR=$root cmake --install "$build" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

step "the installed files"
for f in "$root$gamedir/parkfuse" "$root$sbindir/parkfuse-server" "$share/parkfuse-server/seed.json" \
    "$share/applications/$app.desktop" "$share/metainfo/$app.metainfo.xml" \
    "$share/icons/hicolor/scalable/apps/$app.svg" "$root$mandir/man6/parkfuse.6.gz" \
    "$root$mandir/man8/parkfuse-server.8.gz" "$root$unitdir/parkfuse-server.service" \
    "$root$sysconfdir/parkfuse/server.env" "$root$sysconfdir/parkfuse/settings.json" \
    "$share/doc/parkfuse/copyright" "$share/doc/parkfuse/changelog.gz" "$share/lintian/overrides/parkfuse" \
    "$share/doc/parkfuse/examples/haproxy.cfg"; do
    need_file "$f"
done
# Every asset, written and generated, by folder.
for tree in "$source/assets" "$build/assets"; do
    while IFS= read -r f; do
        need_file "$share/parkfuse/$f"
    done < <(cd "$tree" && find . -type f -printf '%P\n')
done
need_file "$share/parkfuse/Audio/bgm.wav"
for size in 16 24 32 48 64 128 256 512; do
    png=$share/icons/hicolor/${size}x${size}/apps/$app.png
    need_file "$png"
    [ -f "$png" ] && [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
done
# Text files never point into the source or build tree.
if grep -rIl -e "$source" -e "$build" "$root"; then fail "installed files name the source or build tree"; fi
[ "$(stat -c %a "$root$sysconfdir/parkfuse/server.env")" = 640 ] || fail "server.env is readable by others"
zcat "$share/doc/parkfuse/changelog.gz" | head -1 | grep -q "^parkfuse ($version) " ||
    fail "the changelog's last entry is not of version $version"

step "the installed game, headless, to the main screen"
play_to_main "$root" install

step "the system's settings lie below the player's"
system_settings=$root$sysconfdir/parkfuse/settings.json
grep -q '^ *// *"backend": "http://127.0.0.1:8787"' "$system_settings" ||
    fail "the shipped system settings do not show how to name the local service"
# The shipped file, comments and all, with two keys put in; the player's file beats one of them.
sed -i 's|^{$|{ "umeng_app_id": "from-the-system", "request_timeout": "7"|' "$system_settings"
mkdir -p "$work/data-layers"
echo '{"request_timeout": "9"}' >"$work/data-layers/settings.json"
echo '{"cmd":"quit"}' | "$root$gamedir/parkfuse" --script - --data-dir "$work/data-layers" --no-backend \
    --log-level debug >/dev/null 2>"$work/game-layers.log" || fail "the game with system settings exited with $?"
grep -qx "umeng_app_id=from-the-system" "$work/game-layers.log" || fail "the system's settings were not read"
grep -qx "request_timeout=9" "$work/game-layers.log" || fail "the system's settings beat the player's"
if grep -q 'Settings file' "$work/game-layers.log"; then fail "$(grep 'Settings file' "$work/game-layers.log")"; fi

step "the installed server answers /healthz"
"$root$sbindir/parkfuse-server" --listen 127.0.0.1:0 --db "$work/server.sqlite3" --log-level debug \
    >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
port=
for _ in $(seq 1 200); do
    port=$(sed -n 's|^listening on http://127\.0\.0\.1:\([0-9]*\)$|\1|p' "$work/server.out")
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$port" ]; then
    fail "the server did not come up: $(cat "$work/server.log")"
else
    exec 3<>"/dev/tcp/127.0.0.1/$port"
    printf 'GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
    reply=$(cat <&3)
    exec 3<&-
    grep -q '^HTTP/1.1 200' <<<"$reply" || fail "/healthz answered: $reply"
    grep -q "seeded from $share/parkfuse-server/seed.json" "$work/server.log" ||
        fail "the server's seed is not the installed one: $(grep -i seed "$work/server.log")"
    # One set of tables rules both: the server's earning rules read the game's installed ones.
    grep -q "earning rules read the game's tables in $share/parkfuse/Data" "$work/server.log" ||
        fail "the server's tables are not the game's installed ones: $(grep -i tables "$work/server.log")"
fi
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server did not stop cleanly on SIGTERM ($?)"
server_pid=

step "admin commands act on the service's database: server.env, then the environment, then --db"
server_env=$root$sysconfdir/parkfuse/server.env
grep -qx "PARKFUSE_SERVER_DB=/var/lib/parkfuse/server.sqlite3" "$server_env" ||
    fail "server.env does not name the service's database"
sed -i "s|^PARKFUSE_SERVER_DB=.*|PARKFUSE_SERVER_DB='$work/service.sqlite3'|" "$server_env"
admin() { "$root$sbindir/parkfuse-server" admin settings "$@" >"$work/admin.out" 2>"$work/admin.err" ||
    fail "admin settings $*: $(cat "$work/admin.err")"; }
admin
[ -f "$work/service.sqlite3" ] || fail "admin without --db did not use the database of server.env"
PARKFUSE_SERVER_DB=$work/from-env.sqlite3 admin
[ -f "$work/from-env.sqlite3" ] || fail "PARKFUSE_SERVER_DB did not beat server.env"
PARKFUSE_SERVER_DB=$work/from-env.sqlite3 admin --db "$work/from-flag.sqlite3"
[ -f "$work/from-flag.sqlite3" ] || fail "--db did not beat the environment"

step "--help and --version match the README"
[ "$("$root$gamedir/parkfuse" --version)" = "parkfuse $version" ] || fail "parkfuse --version"
[ "$("$root$sbindir/parkfuse-server" --version)" = "parkfuse-server $version" ] || fail "parkfuse-server --version"
# Flags named in README sections and flags listed by a --help, both ways.
readme_flags() {
    for section in "$@"; do sed -n "/^## $section\$/,/^## /p" "$source/README.md"; done | grep -o -- '--[a-z][a-z-]*' | sort -u
}
help_flags() { "$@" --help | grep -oE '^ +(-[a-z],)?--[a-z][a-z-]*' | grep -o -- '--.*' | grep -vxE -- '--help|--version' | sort -u; }
check_flags() {
    local what=$1 readme=$2 help=$3
    for flag in $help; do grep -qx -- "$flag" <<<"$readme" || fail "$what --help has $flag, the README does not"; done
    for flag in $readme; do
        [ "$flag" = --help ] || [ "$flag" = --version ] || grep -qx -- "$flag" <<<"$help" ||
            fail "the README names $flag, $what --help does not"
    done
}
check_flags parkfuse "$(readme_flags 'Data folder' 'Settings')" "$(help_flags "$root$gamedir/parkfuse")"
check_flags parkfuse-server "$(readme_flags 'Backend service')" "$(help_flags "$root$sbindir/parkfuse-server")"

step "desktop entry, metainfo, manual pages, service"
# Hints (suggestions of extra categories) are fine; errors and warnings are not.
out=$(desktop-file-validate "$share/applications/$app.desktop" 2>&1) || fail "desktop-file-validate: $out"
if grep -E 'error:|warning:' <<<"$out"; then fail "desktop-file-validate: $out"; fi
grep -qx "Icon=$app" "$share/applications/$app.desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=parkfuse" "$share/applications/$app.desktop" || fail "the desktop entry starts something else"
appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo has no release entry for $version"
for attribute in money-purchasing money-advertising; do
    grep -q "<content_attribute id=\"$attribute\">intense<" "$share/metainfo/$app.metainfo.xml" ||
        fail "the metainfo's content rating does not say $attribute"
done
# Each screenshot the metainfo names was taken by the build, at the size it states.
shots=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\([^/<]*\)</image>.*|\3 \1x\2|p' \
    "$share/metainfo/$app.metainfo.xml")
[ -n "$shots" ] || fail "the metainfo names no screenshots"
while read -r name size; do
    [ -f "$build/screenshots/$name" ] || { fail "the build took no screenshot $name"; continue; }
    [ "$(png_size "$build/screenshots/$name")" = "$size" ] || fail "$name is $(png_size "$build/screenshots/$name"), not $size"
done <<<"$shots"
for page in man6/parkfuse.6.gz man8/parkfuse-server.8.gz; do
    zcat "$root$mandir/$page" | head -1 | grep -q "\"Parkfuse $version\"" || fail "$page is not of version $version"
    warnings=$(MANWIDTH=80 man --warnings -l "$root$mandir/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
unit=$root$unitdir/parkfuse-server.service
for line in "ExecStart=$sbindir/parkfuse-server" User=parkfuse StateDirectory=parkfuse \
    "EnvironmentFile=-$sysconfdir/parkfuse/server.env"; do
    grep -qxF -- "$line" "$unit" || fail "the unit lacks $line"
done
# Its configuration lives in server.env alone, which admin commands read too.
if grep -q '^Environment=' "$unit"; then fail "the unit sets its own environment: $(grep '^Environment=' "$unit")"; fi
if command -v systemd-analyze >/dev/null; then
    exposure=$(systemd-analyze security --offline=yes --no-pager "$unit" 2>&1 |
        sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
    echo "systemd-analyze security: $exposure"
    [ -n "$exposure" ] && awk -v e="$exposure" 'BEGIN { exit !(e <= 2.0) }' ||
        fail "the unit's exposure is ${exposure:-unknown}, above 2.0: $(systemd-analyze security --offline=yes --no-pager "$unit" 2>&1 | grep '✗')"
else
    step "no systemd-analyze here: the unit's exposure is not rated"
fi

if command -v dpkg-deb >/dev/null; then
    step "the .deb"
    deb=
    if cpack --config "$build/CPackConfig.cmake" -B "$work/package" -G DEB >"$work/cpack.log" 2>&1; then
        deb=$(ls "$work/package"/parkfuse_"$version"_*.deb 2>/dev/null | head -1)
        [ -n "$deb" ] || fail "cpack made no parkfuse_${version}_*.deb: $(ls "$work/package")"
    else
        cat "$work/cpack.log"
        fail "cpack"
    fi
    if [ -n "$deb" ]; then
        dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -v '/$' | tee "$work/contents"
        for f in "$gamedir/parkfuse" "$sbindir/parkfuse-server" "$datadir/parkfuse/Audio/bgm.wav" \
            "$datadir/parkfuse/Data/GameConfig.json" "$datadir/applications/$app.desktop" \
            "$datadir/metainfo/$app.metainfo.xml" "$datadir/icons/hicolor/512x512/apps/$app.png" \
            "$mandir/man6/parkfuse.6.gz" "$unitdir/parkfuse-server.service" "$sysconfdir/parkfuse/server.env" \
            "$sysconfdir/parkfuse/settings.json" "$datadir/doc/parkfuse/copyright" "$datadir/doc/parkfuse/changelog.gz"; do
            grep -qxF ".$f" "$work/contents" || fail "the .deb lacks $f"
        done
        depends=$(dpkg-deb --field "$deb" Depends)
        echo "Depends: $depends"
        depends_on() { sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF -- "$1"; }
        for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 \
            libssl3 libfontconfig1 fonts-dejavu-core fonts-wqy-microhei adduser; do
            depends_on "$p" || fail "the .deb does not depend on $p"
        done
        # Every library the programs link comes from a package (or what one provides) named there.
        for lib in $(readelf -d "$root$gamedir/parkfuse" "$root$sbindir/parkfuse-server" |
            sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | sort -u); do
            found=
            for owner in $(dpkg -S "*/$lib" 2>/dev/null | cut -d: -f1 | tr ',' ' ' | sort -u); do
                for name in "$owner" $(dpkg-query -W -f='${Provides}' "$owner" 2>/dev/null |
                    tr ',' '\n' | sed 's/(.*//'); do
                    depends_on "$name" && found=$name
                done
            done
            [ -n "$found" ] || fail "the programs link $lib, whose package the .deb does not depend on"
        done
        for f in server.env settings.json; do
            dpkg-deb --info "$deb" conffiles | grep -qxF "$sysconfdir/parkfuse/$f" || fail "$f is no conffile"
        done
        dpkg-deb --extract "$deb" "$work/unpacked"
        play_to_main "$work/unpacked" package

        # A .deb laid out as Debian's only comes of a build for /usr (make test's and make package's).
        if [ "$gamedir" != /usr/games ]; then
            step "a build for ${gamedir%/games}, not /usr: the .deb is neither linted nor installed"
        elif command -v lintian >/dev/null; then
            step "lintian -I -E --pedantic"
            # Every tag counts (errors, warnings, information, pedantic, experimental); overrides
            # stand in the package with their reasons.
            lintian -I -E --pedantic --no-cfg "$deb" >"$work/lintian.log" 2>&1 || true
            cat "$work/lintian.log"
            if grep -qE '^[EWIPXO]: ' "$work/lintian.log"; then fail "lintian: $(grep -cE '^[EWIPXO]: ' "$work/lintian.log") tags"; fi
        else
            step "no lintian here: the .deb is not linted"
        fi

        if [ "$gamedir" = /usr/games ]; then
            step "the .deb installed, upgraded and purged on a scratch copy of this system"
            rc=0
            bash "$source/tests/install/PackageLifecycle.sh" "$deb" "$work" || rc=$?
            if [ "$rc" -eq 77 ]; then
                step "(not here)"
            elif [ "$rc" -ne 0 ]; then
                fail "the package's life on a system"
            fi
        fi
    fi
else
    step "no dpkg-deb here: the .deb is not built"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "the release installs, starts and validates"
