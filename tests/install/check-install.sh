#!/bin/sh
# Installs the build into a temporary prefix and checks the installed tree:
# the files in their places, the launcher and the metainfo valid, and the
# installed program, started headless, finding its help collection there.
set -eu
build=$1
id=$2
prefix=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$prefix" "$log"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
need() {
    if [ ! -f "$prefix/$1" ]; then
        echo "missing: $1"
        status=1
    fi
}
need bin/pulsidor
need share/pulsidor/Pulsidor.qhc
need share/pulsidor/Pulsidor.qch
need "share/applications/$id.desktop"
need "share/metainfo/$id.metainfo.xml"
need share/doc/pulsidor/copyright
need "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 24 32 48 64 128 256; do
    need "share/icons/hicolor/${size}x${size}/apps/$id.png"
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ -f "$png" ] && ! file "$png" | grep -q "$size x $size"; then
        echo "wrong size: $png"; status=1
    fi
done
[ -x "$prefix/bin/pulsidor" ] || { echo "not executable: bin/pulsidor"; status=1; }
# The installed program needs no run path: its libraries are the system's.
if readelf -d "$prefix/bin/pulsidor" | grep -qE '\((RUNPATH|RPATH)\)'; then
    echo "bin/pulsidor has a run path:"; readelf -d "$prefix/bin/pulsidor" | grep -E 'RUNPATH|RPATH'
    status=1
fi
copyright="$prefix/share/doc/pulsidor/copyright"
if [ -f "$copyright" ] && ! grep -q "GNU GENERAL PUBLIC LICENSE" "$copyright"; then
    echo "not the GPL: $copyright"; status=1
fi

# The launcher and the metainfo: no error, no warning.
out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || status=1
if [ -n "$out" ]; then echo "$out"; status=1; fi
out=$(appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) || { echo "$out"; status=1; }
if echo "$out" | grep -qE '^(E|W):'; then echo "$out"; status=1; fi

# The installed program finds the installed help, not the build tree's.
cd "$prefix"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="pulsidor.help.info=true" \
    "$prefix/bin/pulsidor" >"$log" 2>&1 &
pid=$!
i=0
while [ $i -lt 100 ] && ! grep -q "help collection:" "$log"; do
    sleep 0.1; i=$((i + 1))
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
expected="help collection: $prefix/share/pulsidor/Pulsidor.qhc"
if ! grep -qF "$expected" "$log"; then
    echo "the installed program did not find its help:"; cat "$log"
    status=1
fi

[ $status -eq 0 ] && echo "installed tree checked"
exit $status
