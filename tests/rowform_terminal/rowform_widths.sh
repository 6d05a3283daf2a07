#!/usr/bin/env bash
# ROWFORM on terminals of 40 and 80 columns, run in a private tmux server: the
# narrow banner, usage, help pause, three terms a line and two closing lines,
# and the wide forms. Waits poll for text; nothing is timed.
set -u
rowform=$1
demo=$2
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$(dirname "$0")/../support/tmux_helpers.sh"

cp "$demo" "$tmux_work/demo.mps"
{
    echo "ROWS"
    echo " N Z"
    echo " L BIG"
    echo "COLUMNS"
    for k in 1 2 3 4 5 6 7; do echo " X$k BIG 1"; done
    echo " X1 Z 1"
    echo "RHS"
    echo " B BIG 10"
} >"$tmux_work/big.mps"

# Each run is followed by its exit code, and the pane stays for reading.
start_rowform() {  # columns, then the parameters
    local columns=$1
    shift
    cat >"$tmux_work/run.sh" <<SCRIPT
export ASAN_OPTIONS=detect_leaks=0
cd "$tmux_work"
"$rowform" $*
echo "EXIT=\$?"
exec sleep 600
SCRIPT
    tmux_start "$columns" 25 xterm "sh $tmux_work/run.sh"
}

# The 40-column console: four banner lines, three terms a line, two closing lines.
TMUX_CHECK_NAME="40 columns"
start_rowform 40 big.mps
wait_for "EXIT=0"
[[ "$(row 2)" == "Covert MPS to equation format, Ver. 1.3" ]] || fail "narrow banner line 1"
[[ "$(row 5)" == "University of Halvu, Vestmar  17-Nov-93" ]] || fail "narrow banner line 4"
[[ "$(row 7)" == "BIG: X1 +X2 +X3 &" ]] || fail "three terms a line"
[[ "$(row 8)" == "     +X4 +X5 +X6 &" ]] || fail "continued line"
[[ "$(row 9)" == "     +X7 < 10" ]] || fail "last line of the row"
[[ "$(row 13)" == " DATE: "* ]] || fail "closing date line"
[[ "$(row 14)" == " ELAPSED: "* ]] || fail "closing elapsed line"
tm kill-server >/dev/null 2>&1

# The narrow help page waits for Enter before its text.
TMUX_CHECK_NAME="40-column help"
start_rowform 40 "?"
wait_for "Press enter"
screen_text | grep -qF "The linear programming" && fail "help text before the pause"
screen_text | grep -qF "or: ROWFORM ?" || fail "narrow usage"
keys Enter
wait_for "EXIT=0"
screen_text | grep -qF "format understood by pivoteer.exe." || fail "narrow help text"
tm kill-server >/dev/null 2>&1

# 80 columns: the wide banner, five terms a line and one closing line.
TMUX_CHECK_NAME="80 columns"
start_rowform 80 big.mps
wait_for "EXIT=0"
[[ "$(row 2)" == "Covert MPS to equation format, written by Ivo Marten, (Ver. 1.3)" ]] ||
    fail "wide banner"
[[ "$(row 5)" == "BIG: X1 +X2 +X3 +X4 +X5 &" ]] || fail "five terms a line"
[[ "$(row 10)" == " DATE: "*"   ELAPSED: "* ]] || fail "one closing line"
tm kill-server >/dev/null 2>&1

# The one question on a terminal: keys are shown once as typed, BackSpace takes
# one back, and the terminal is given back in its own mode afterwards.
TMUX_CHECK_NAME="overwrite question"
echo "old" >"$tmux_work/out.equ"
cat >"$tmux_work/run.sh" <<SCRIPT
export ASAN_OPTIONS=detect_leaks=0
cd "$tmux_work"
stty -a >before.txt
"$rowform" demo.mps out.equ
echo "EXIT=\$?"
stty -a >after.txt
cmp -s before.txt after.txt && echo "TERMINAL RESTORED"
exec sleep 600
SCRIPT
tmux_start 80 25 xterm "sh $tmux_work/run.sh"
wait_for "OVERWRITE (N,y)?"
keys x BSpace y
wait_for "OVERWRITE (N,y)? y"
screen_text | grep -q "OVERWRITE (N,y)? xy" && fail "BackSpace did not take the x back"
keys Enter
wait_for "EXIT=0"
[[ "$(screen_text | grep -A1 -F "OVERWRITE (N,y)? y" | tail -1)" == "FILE $tmux_work/out.equ READY"* ]] ||
    fail "the answer is not followed by the READY line"
wait_for "TERMINAL RESTORED"
echo "rowform on terminals: ok"
