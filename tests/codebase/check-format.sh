#!/bin/sh
# Every C++ source of the tree is formatted as .clang-format says.
#
#   check-format.sh SOURCE_DIR
#
# Build folders (build*/ at the top) and the .git folder are left out.
set -eu
top=$1
cd "$top"
files=$(find . \( -path './build*' -o -path './.git' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
[ -n "$files" ] || { echo "no sources found in $top"; exit 1; }
# shellcheck disable=SC2086
if ! clang-format --dry-run -Werror $files; then
    echo "These files differ from .clang-format; clang-format -i them (in a commit of its own)."
    exit 1
fi
echo "$(echo "$files" | wc -l) sources formatted as .clang-format says"
