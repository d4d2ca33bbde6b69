# Sourced by the Windows tests: the program's windows on the private X
# server, as xdotool finds them, $window being the main window. There is no
# window manager there: a window is brought forward by hand.

click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }
# Shown: a window of that name other than the main window.
shown() { xdotool search --onlyvisible --name "$1" | grep -vx "$window"; }
gone() { ! xdotool search --onlyvisible --name "$1" | grep -qvx "$window"; }
# The keyboard to the window shown under that name: raised and clicked in
# its corner, as a user brings it forward, then the key. Each of the three
# may find the window already gone: the key then goes nowhere, and the
# caller's wait says so.
answer() {
  target=$(shown "$1" | head -n 1)
  xdotool windowraise "$target" 2>/dev/null || true
  xdotool mousemove --window "$target" 4 4 click 1 2>/dev/null || true
  xdotool windowfocus --sync "$target" 2>/dev/null || true
  xdotool key "$2"
}
# Answers the window shown under that name until it has gone (the keyboard
# may still be on the window before it when the key is pressed).
dismiss() {
  answer "$1" "$2"
  wait_for_briefly gone "$1"
}
# The windows on the screen, one a line: the caption of each, and, for a box
# other than the main window, what it says (a Windows message box gives its
# text to Ctrl+C): said when a test fails, so that a box nobody expected is
# named with its text.
on_screen() {
  for shown_window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    caption=$(xdotool getwindowname "$shown_window" 2>/dev/null)
    said=
    if [ "$shown_window" != "${window:-}" ]; then
      printf '' | xclip -selection clipboard >/dev/null 2>&1
      xdotool windowraise "$shown_window" 2>/dev/null
      xdotool mousemove --window "$shown_window" 4 4 click 1 key ctrl+c 2>/dev/null
      sleep 0.3
      said=$(xclip -o -selection clipboard 2>/dev/null | tr '\r\n' '  ')
    fi
    echo "  $caption${said:+: « $said »}"
  done
}
