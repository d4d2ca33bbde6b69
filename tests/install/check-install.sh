#!/bin/sh
# Checks the installed tree: the files in their places, the launcher and the
# metainfo valid, the manual pages readable, no run path, and the installed
# program, started headless, finding its help there.
#
#   check-install.sh BUILD_DIR ID          the build installed into a
#                                          temporary prefix (cmake --install)
#   check-install.sh --package DEB ID      the Debian package unpacked into a
#                                          temporary root, prefix /usr; also
#                                          its copyright, changelog and a
#                                          stripped program
set -eu
. "$(dirname "$0")/../support/steps.sh"
root=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$root" "$log"' EXIT

if [ "$1" = "--package" ]; then
    package=$2
    id=$3
    dpkg-deb -x "$package" "$root"
    prefix="$root/usr"
else
    package=
    build=$1
    id=$2
    prefix="$root"
    cmake --install "$build" --prefix "$prefix" >/dev/null
fi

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
# The help engine's module, in the program's folder of modules (lib/pulsidor,
# or lib/<platform>/pulsidor where the libraries go by platform).
engine=$(find "$prefix/lib" -path '*/pulsidor/pulsidor_helpengine.so' 2>/dev/null | head -n 1)
[ -n "$engine" ] || { echo "missing: lib/.../pulsidor/pulsidor_helpengine.so"; status=1; }
need "share/applications/$id.desktop"
need "share/metainfo/$id.metainfo.xml"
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
# (A readelf that could not read it says nothing of its run path.)
if ! dynamic=$(readelf -d "$prefix/bin/pulsidor" 2>&1); then
    echo "readelf could not read bin/pulsidor: $dynamic"; status=1
elif printf '%s\n' "$dynamic" | grep -qE '\((RUNPATH|RPATH)\)'; then
    echo "bin/pulsidor has a run path:"; printf '%s\n' "$dynamic" | grep -E 'RUNPATH|RPATH'
    status=1
fi

# The manual page, in English and in French (compressed in the package),
# each naming the program and read by man without a warning. The set-up
# installs man (scripts/setup-debian.sh): without it the pages are not read,
# and that fails the check.
if ! command -v man >/dev/null 2>&1; then
    echo "man is not installed (Debian package man-db): the manual pages could not be read"
    status=1
fi
show() {
    if [ -n "$package" ]; then zcat "$1"; else cat "$1"; fi
}
for page in man1/pulsidor.1 fr/man1/pulsidor.1; do
    source="$prefix/share/man/$page"
    [ -n "$package" ] && source="$source.gz"
    if [ ! -f "$source" ]; then
        echo "missing: ${source#"$prefix"/}"; status=1; continue
    fi
    if ! show "$source" | grep -q '^\.TH PULSIDOR 1 '; then
        echo "not the manual page of pulsidor(1): $source"; status=1
    fi
    if command -v man >/dev/null 2>&1; then
        man_status=0
        out=$(bounded $step env LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$source" \
            2>&1 >/dev/null) || man_status=$?
        if [ $man_status -ne 0 ] || [ -n "$out" ]; then
            echo "$source: man ended with status $man_status:"; echo "$out"; status=1
        fi
    fi
done

if [ -n "$package" ]; then
    # Debian's machine-readable copyright file, the project's licence.
    copyright="$prefix/share/doc/pulsidor/copyright"
    need share/doc/pulsidor/copyright
    if [ -f "$copyright" ]; then
        head -n 1 "$copyright" |
            grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
            { echo "not machine-readable: $copyright"; status=1; }
        grep -qx 'License: GPL-3+' "$copyright" || { echo "not the GPL 3 or later: $copyright"; status=1; }
    fi
    # The changelog, its latest entry the package's version.
    version=$(dpkg-deb -f "$package" Version)
    changelog="$prefix/share/doc/pulsidor/changelog.gz"
    need share/doc/pulsidor/changelog.gz
    if [ -f "$changelog" ] && ! zcat "$changelog" | head -n 1 | grep -q "^pulsidor ($version) "; then
        echo "the changelog's latest entry is not $version:"; zcat "$changelog" | head -n 1
        status=1
    fi
    # The program without its debug symbols (they are in the -dbgsym package).
    if ! file "$prefix/bin/pulsidor" | grep -q ', stripped'; then
        echo "not stripped: bin/pulsidor"; status=1
    fi
fi

# The launcher and the metainfo: no error, no warning.
out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || status=1
if [ -n "$out" ]; then echo "$out"; status=1; fi
out=$(appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) || { echo "$out"; status=1; }
if echo "$out" | grep -qE '^(E|W):'; then echo "$out"; status=1; fi

# The installed program finds the installed help and help engine, not the
# build tree's.
cd "$root"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="pulsidor.help.info=true" \
    "$prefix/bin/pulsidor" >"$log" 2>&1 &
pid=$!
pid_start=$(started_at "$pid")
i=0
while [ $i -lt 100 ] && ! grep -q "help engine:" "$log"; do
    sleep 0.1; i=$((i + 1))
done
signal_if TERM "$pid" "$pid_start" || true
if ! wait_gone "$pid" 20 "$pid_start"; then
    echo "the installed program did not end within 20 s of SIGTERM"
    signal_if KILL "$pid" "$pid_start" || true
    status=1
fi
wait "$pid" 2>/dev/null || true
expected="help collection: $prefix/share/pulsidor/Pulsidor.qhc"
if ! grep -qF "$expected" "$log"; then
    echo "the installed program did not find its help:"; cat "$log"
    status=1
fi
if [ -n "$engine" ] && ! grep -qF "help engine: $engine" "$log"; then
    echo "the installed program did not find its help engine:"; cat "$log"
    status=1
fi

[ $status -eq 0 ] && echo "installed tree checked"
exit $status
