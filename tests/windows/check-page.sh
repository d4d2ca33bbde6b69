#!/bin/sh
# The printed page of the examination typed by test-installed.sh, read from
# `pdftotext -bbox` (one <word> per word, with its box in points): each
# identity value on the line of its caption and to its right; both arms'
# pressures and the results that Calculate wrote; each chart titled by its
# class. A word ending in * stands for any word that begins so.
#
#   check-page.sh PAGE.html
set -eu
page=$1
status=0

# "x y" of the first word equal to $1 (the first after $2 words of it).
where() {
  awk -v want="$1" -v skip="${2:-0}" '
    match($0, /<word xMin="[0-9.]+" yMin="[0-9.]+"/) {
      text = $0; sub(/^.*">/, "", text); sub(/<\/word>.*$/, "", text)
      if (want ~ /\*$/) { if (index(text, substr(want, 1, length(want) - 1)) != 1) next }
      else if (text != want) next
      if (skip-- > 0) next
      line = substr($0, RSTART, RLENGTH)
      split(line, parts, "\"")
      print parts[2], parts[4]; exit
    }' "$page"
}

# The value $2 lies on the line of the caption word $1, to its right.
beside() {
  caption=$(where "$1")
  value=$(where "$2")
  if [ -z "$caption" ] || [ -z "$value" ]; then
    echo "missing on the page: ${caption:+}$([ -z "$caption" ] && echo "'$1' ")$([ -z "$value" ] && echo "'$2'")"
    status=1
    return
  fi
  if ! echo "$caption $value" | awk '{ dy = $2 - $4; if (dy < 0) dy = -dy; exit !(dy < 3 && $3 > $1) }'; then
    echo "'$2' ($value) is not on the line of '$1' ($caption), to its right"
    status=1
  fi
}

present() {
  for word in "$@"; do
    if [ -z "$(where "$word")" ]; then
      echo "missing on the page: '$word'"
      status=1
    fi
  done
}

beside Nom DUPONT
beside Prénom Marie
beside naissance 01/02/1960
# The pressures, then the results (a result wider than its box prints its
# leading characters only).
present 150 95 132 84 mmHg droit gauche
present 55 '0.3666*' '113.33*' 48 '0.3636*' 100
present HTA grade Normale haute
exit $status
