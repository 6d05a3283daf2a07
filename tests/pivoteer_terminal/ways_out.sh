#!/usr/bin/env bash
# The solver on a real terminal, in a private tmux server: a signal from
# outside gives the terminal back and ends the program by that signal, on the
# full screen and on the stream console of a terminal without a type; a
# terminal that cannot address the cursor gets the stream console; a resize
# below 40 x 25 is told and the screen comes back whole. Waits poll for text.
set -u
pivoteer=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$(dirname "$0")/../support/tmux_helpers.sh"
work=$tmux_work

# The program's own process id is written down for the kill; the shell notes
# the terminal settings before and after and the exit status.
cat >"$work/run.sh" <<SCRIPT
export ASAN_OPTIONS=detect_leaks=0
ulimit -c 0
cd "$work"
before=\$(stty -g)
sh -c 'echo \$\$ >"$work/pid"; exec "\$0"' "$pivoteer"
status=\$?
[ "\$before" = "\$(stty -g)" ] && echo TTY-RESTORED
echo "EXIT=\$status"
exec sleep 600
SCRIPT

# A session of 60 x 30 with the terminal type given ("" leaves TERM unset).
start() {
    rm -f "$work/pid"
    if [[ -n "$1" ]]; then
        tmux_start 60 30 "$1" "sh $work/run.sh"
    else
        tmux_start 60 30 screen "unset TERM; sh $work/run.sh"
    fi
    wait_for "INPUT FROM FILE (n,Y)?"
}

status_line=" Ctrl-C: abort  ?: help  Up: recall"

for TMUX_CHECK_NAME in "INT full screen" "QUIT full screen" "INT no TERM" "QUIT no TERM"; do
    signal=${TMUX_CHECK_NAME%% *}
    case $TMUX_CHECK_NAME in
        *full*) start screen ;;
        *) start "" ;;
    esac
    kill -"$signal" "$(cat "$work/pid")"
    wait_for "EXIT="
    expected=$((128 + $(kill -l "$signal")))
    screen_text | grep -qF "EXIT=$expected" || fail "not ended by SIG$signal ($expected)"
    screen_text | grep -qF "TTY-RESTORED" || fail "terminal settings not restored"
    screen_text | grep -qF -- "$status_line" && fail "the program's screen is still shown"
done

# TERM=dumb cannot address the cursor: the stream console writes row after row.
TMUX_CHECK_NAME="dumb terminal"
start dumb
[[ "$(row 1)" == "Prof. Ivo Marten PIVOTeer 40, Ver 1.0" ]] || fail "title not on the first row"
screen_text | grep -q "^HEAP AVAILABLE" || fail "no HEAP AVAILABLE row"
keys n Enter
wait_for "CON01>"
screen_text | grep -qxF "INPUT FROM FILE (n,Y)? n" || fail "the answered prompt was overwritten"
screen_text | grep -qF -- "$status_line" && fail "a status line on a dumb terminal"
kill -TERM "$(cat "$work/pid")"
wait_for "EXIT="
screen_text | grep -qF "TTY-RESTORED" || fail "terminal settings not restored (dumb)"

# Below 40 x 25 the screen says so and waits; back at full size it is whole again.
TMUX_CHECK_NAME=resize
start screen
tm resize-window -t pv -x 30 -y 20
wait_for "40 x 25"
tm resize-window -t pv -x 60 -y 30
wait_row 25 "$status_line"
[[ "$(row 1)" == "Prof. Ivo Marten PIVOTeer 40, Ver 1.0" ]] || fail "title row 1 after the resize"
[[ "$(row 3)" == "$(printf '═%.0s' $(seq 40))" ]] || fail "title row 3 after the resize"
screen_text | grep -qF "ZERO CRITERION 0.00000500000" || fail "work window not redrawn"
screen_text | grep -qF "40 x 25" && fail "the message stayed"
keys y Enter
wait_for "INPUT FILE NAME?"
kill -TERM "$(cat "$work/pid")"
wait_for "EXIT="
screen_text | grep -qF "TTY-RESTORED" || fail "terminal settings not restored (resize)"
echo "ways out passed"
