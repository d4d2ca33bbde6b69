#!/bin/sh
# No binary of the build tree loads a library from the working folder.
#
#   check-runpath.sh BUILD_DIR PROGRAM
#
# An empty entry of a run path (RUNPATH or RPATH), or a relative one, is
# taken by the loader from the working folder: started from a folder that
# holds a library of the same name, the program would load it. Every ELF
# file of the build tree may only have absolute entries (or ones counted
# from the binary's own folder, $ORIGIN). Then the built program is started
# from a folder holding an empty libQt6Svg.so.6 and must run.
set -eu
build=$1
program=$2
status=0
hostile=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$hostile" "$log"' EXIT

# The run paths of an ELF file, one per line, as readelf prints them; a
# readelf that cannot read the file says so (it tells nothing of its paths).
runpaths() {
    if ! dynamic=$(readelf -d "$1" 2>&1); then
        echo "readelf could not read it: $dynamic" >&2
        return 1
    fi
    printf '%s\n' "$dynamic" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p'
}

for file in $(find "$build" -type f \( -perm -u+x -o -name '*.so*' \) -not -path '*/CMakeFiles/*'); do
    head -c 4 "$file" | grep -q 'ELF' || continue
    if ! paths=$(runpaths "$file" 2>&1); then
        echo "$file: $paths"
        continue
    fi
    # No run path at all.
    [ -n "$paths" ] || continue
    printf '%s\n' "$paths" | while IFS= read -r path; do
        # Every entry between the colons, the empty ones included (an empty
        # run path is one empty entry).
        if printf '%s\n' "$path" | awk -F: '$0 == "" { bad = 1 } { for (i = 1; i <= NF; i++)
                if ($i !~ /^\// && $i !~ /^\$ORIGIN/) bad = 1 } END { exit !bad }'; then
            echo "$file: run path [$path] has an entry taken from the working folder"
        fi
    done
done >"$log"
if [ -s "$log" ]; then
    cat "$log"
    status=1
fi

# The program started from a hostile folder.
: >"$hostile/libQt6Svg.so.6"
: >"$hostile/libQt6Widgets.so.6"
code=0
(cd "$hostile" && env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen timeout 3 "$program") \
    >"$log" 2>&1 || code=$?
# 124: still running when the time ran out, as it should be.
if [ "$code" -ne 124 ]; then
    echo "the program started from $hostile did not run (status $code):"
    cat "$log"
    status=1
fi

[ $status -eq 0 ] && echo "no run path reaches the working folder"
exit $status
