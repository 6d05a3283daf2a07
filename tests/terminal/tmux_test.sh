#!/usr/bin/env bash
# The terminal console on a real terminal: runs the demo program in a private
# tmux server and checks the screen layout, editing keys, scrolling, the abort
# and that the terminal is given back. Waits poll for text; nothing is timed.
set -u
demo=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

# A private server per session, so that nothing waits on a server that is going away.
sessions=0
socket() { echo "pvterm-$$-$sessions"; }
work=$(mktemp -d)
tm() { tmux -L "$(socket)" -f /dev/null "$@"; }
cleanup() {
    for ((; sessions > 0; sessions--)); do tm kill-server >/dev/null 2>&1; done
    rm -rf "$work"
}
trap cleanup EXIT

screen_text() { tm capture-pane -p -t pv 2>/dev/null; }
row() { screen_text | sed -n "${1}p" | sed 's/ *$//'; }
fail() {
    echo "FAIL ($TERM_NAME): $*"
    echo "--- screen:"
    screen_text
    exit 1
}
# Waits until the screen shows the text somewhere.
wait_for() {
    local i
    for ((i = 0; i < 300; i++)); do
        screen_text | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}
# Waits until screen row $1 reads $2 (trailing blanks ignored).
wait_row() {
    local i
    for ((i = 0; i < 300; i++)); do
        [[ "$(row "$1")" == "$2" ]] && return 0
        sleep 0.1
    done
    fail "row $1 is '$(row "$1")', expected '$2'"
}
keys() { tm send-keys -t pv "$@"; }

# The program runs inside a shell that notes the terminal settings before and after.
# ncurses keeps some memory to the end by design: no leak report on the screen.
cat >"$work/run.sh" <<SCRIPT
export ASAN_OPTIONS=detect_leaks=0
before=\$(stty -g)
"$demo"
status=\$?
[ "\$before" = "\$(stty -g)" ] && echo TTY-RESTORED
echo "EXIT=\$status"
exec sleep 600
SCRIPT

start_session() {  # columns rows TERM
    tm kill-server >/dev/null 2>&1
    sessions=$((sessions + 1))
    LC_ALL=C.UTF-8 tm -u new-session -d -s pv -x "$1" -y "$2" \
        "TERM=$3 LC_ALL=C.UTF-8 sh $work/run.sh"
}

double_line=$(printf '═%.0s' $(seq 40))

for TERM_NAME in screen tmux-256color; do
    start_session 60 30 "$TERM_NAME"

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

# A terminal smaller than 40 x 25 gets one message and exit code 0.
TERM_NAME=screen
start_session 39 25 screen
wait_for "EXIT=0"
screen_text | grep -qF "40 x 25" || fail "no message naming 40 x 25"
echo "terminal console checks passed"
