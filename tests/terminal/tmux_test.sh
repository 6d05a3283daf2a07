#!/usr/bin/env bash
# The terminal console on a real terminal: runs the demo program in a private
# tmux server and checks the screen layout, editing keys, scrolling, the abort
# and that the terminal is given back. Waits poll for text; nothing is timed.
set -u
demo=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$(dirname "$0")/../support/tmux_helpers.sh"

# The program runs inside a shell that notes the terminal settings before and after.
# ncurses keeps some memory to the end by design: no leak report on the screen.
cat >"$tmux_work/run.sh" <<SCRIPT
export ASAN_OPTIONS=detect_leaks=0
before=\$(stty -g)
if [ -n "\${DEMO_OUTPUT:-}" ]; then "$demo" >"\$DEMO_OUTPUT"; else "$demo"; fi
status=\$?
[ "\$before" = "\$(stty -g)" ] && echo TTY-RESTORED
echo "EXIT=\$status"
exec sleep 600
SCRIPT

# An optional fourth argument is a file that takes the program's output instead.
start_session() { tmux_start "$1" "$2" "$3" "DEMO_OUTPUT='${4:-}' sh $tmux_work/run.sh"; }

double_line=$(printf '═%.0s' $(seq 40))

for TMUX_CHECK_NAME in screen tmux-256color; do
    start_session 60 30 "$TMUX_CHECK_NAME"

    # The layout: title box rows 1-3, the first prompt in the work window, the status line.
    wait_row 4 "NAME: con"
    [[ "$(row 1)" == "Prof. Ivo Marten PIVOTeer 40, Ver 1.0" ]] || fail "title row 1"
    [[ "$(row 2)" == "University of Halvu, Vestmar 20-Nov-93" ]] || fail "title row 2"
    [[ "$(row 3)" == "$double_line" ]] || fail "title row 3"
    [[ "$(row 25)" == " Ctrl-C: abort  ?: help  Up: recall" ]] || fail "status line"
    coloured=$(tm capture-pane -p -e -t pv)
    grep -n '' <<<"$coloured" | grep -q '^25:.*[[;]45m' || fail "status line not on magenta"
    grep -n '' <<<"$coloured" | grep -q '^4:.*[[;]44m' || fail "work window not on blue"

    # A prompt and its answer: x goes in front of the default in insert mode.
    keys x Enter
    wait_row 6 "ROWS:"
    [[ "$(row 4)" == "NAME: xcon" ]] || fail "edited answer row"
    [[ "$(row 5)" == "ANSWER: xcon" ]] || fail "echoed answer"

    # Thirty rows scroll inside the window; box and status line stay.
    keys 3 0 Enter
    wait_row 24 "NAME: con"
    [[ "$(row 23)" == "ROW 30" ]] || fail "last written row"
    [[ "$(row 4)" == "ROW 11" ]] || fail "window top after scrolling"
    [[ "$(row 3)" == "$double_line" ]] || fail "title box scrolled"
    [[ "$(row 25)" == " Ctrl-C: abort  ?: help  Up: recall" ]] || fail "status line scrolled"

    # Editing keys of a real terminal: End, BackSpace, Left, Insert (overwrite).
    keys End BSpace p Left IC q Enter
    wait_for "ANSWER: coq"
    keys Enter

    # Right, Del, Home; Esc empties the edited line and Up brings it back.
    wait_row 24 "NAME: con"
    keys Right Right DC Home x
    wait_row 24 "NAME: xco"
    keys Escape
    wait_row 24 "NAME:"
    keys Up a b Enter
    wait_for "ANSWER: xcoab"
    keys Enter

    # Ctrl-C asks for confirmation; another key cancels, TAB ends the program.
    wait_row 24 "NAME: con"
    keys C-c
    wait_for "TAB to confirm, any other key to cancel"
    keys n
    wait_row 24 "NAME: con"
    keys C-c
    wait_for "TAB to confirm, any other key to cancel"
    keys Tab
    wait_for "EXIT=0"
    screen_text | grep -q "^ DATE: " || fail "DATE line not readable after the end"
    screen_text | grep -q "^ ELAPSED: [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9][0-9]$" ||
        fail "ELAPSED line not readable after the end"
    screen_text | grep -qF "TTY-RESTORED" || fail "terminal settings not restored"
    screen_text | grep -qF "Ctrl-C: abort" && fail "the program's screen is still shown"
done

# A run-time failure: the report stays readable and the terminal is given back.
TMUX_CHECK_NAME=failure
start_session 60 30 screen
wait_row 4 "NAME: con"
keys Escape F A I L Enter
wait_for "EXIT=0"
screen_text | grep -qF "A runtime error number 205 has occurred" || fail "report not readable"
screen_text | grep -qF "Floating point overflow" || fail "message not readable"
screen_text | grep -qF "TTY-RESTORED" || fail "terminal settings not restored"

# Keys from the terminal but output that cannot be written: the run ends with
# the failure and still gives the terminal back.
TMUX_CHECK_NAME=full
start_session 60 30 screen /dev/full
wait_for "EXIT=0"
screen_text | grep -qF "TTY-RESTORED" || fail "terminal settings not restored (output failed)"

# A terminal smaller than 40 x 25 gets one message and exit code 0.
TMUX_CHECK_NAME=small
start_session 39 25 screen
wait_for "EXIT=0"
screen_text | grep -qF "40 x 25" || fail "no message naming 40 x 25"
screen_text | grep -qF "TTY-RESTORED" || fail "terminal settings not restored (small)"
echo "terminal console checks passed"
