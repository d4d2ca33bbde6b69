# Sourced by the benchmark scripts: a private X server (Xvfb, 1280 x 1024)
# on the first free display, a scratch folder $work, and the cleanup of
# both when the script ends (plus the script's own cleanup_more, if it
# defines one). $scratch_name names the scratch folder. Sets DISPLAY, QT_QPA_PLATFORM
# and XDG_RUNTIME_DIR (a folder of $work unless one is set).
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d "${TMPDIR:-/tmp}/$scratch_name.XXXXXX")
cleanup() {
  if command -v cleanup_more >/dev/null 2>&1; then cleanup_more; fi
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
tries=0
until [ -e "/tmp/.X11-unix/X$display" ]; do
  tries=$((tries + 1))
  [ $tries -le 100 ] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
