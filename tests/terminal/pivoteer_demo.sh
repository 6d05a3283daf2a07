#!/usr/bin/env bash
# The solver on a real terminal: the demo problem that ./run offers, solved
# with the report on the screen, in a private tmux server. Waits poll for text.
set -u
pivoteer=$1
source_dir=$2
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

socket=pvdemo-$$
work=$(mktemp -d)
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

screen_text() { tm capture-pane -p -t pv; }
fail() {
    echo "FAIL: $*"
    echo "--- screen:"
    screen_text
    exit 1
}
wait_for() {
    local i
    for ((i = 0; i < 300; i++)); do
        screen_text | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}
keys() { tm send-keys -t pv "$@"; }

# The same start as ./run: the demo problem preset at the first input prompt.
cat >"$work/run.sh" <<SCRIPT
cd "$source_dir"
"$pivoteer" /iexamples/demo.equ
echo "EXIT=\$?"
exec sleep 600
SCRIPT
LC_ALL=C.UTF-8 tm -u new-session -d -s pv -x 60 -y 30 "TERM=screen LC_ALL=C.UTF-8 sh $work/run.sh"

wait_for "INPUT FROM FILE (n,Y)?"
screen_text | grep -qF "ZERO CRITERION 0.00000500000" || fail "no zero criterion line"
screen_text | grep -qF "Enter ? for information any time" || fail "no information box"
keys Enter
wait_for "INPUT FILE NAME? examples/demo.equ"
keys Enter
wait_for "MAXIMIZE (n,Y)?"
screen_text | grep -qF "CON03>COND3: -X1 +  X2 + 2X3 >  8" || fail "file rows not echoed"
keys Enter
wait_for "OUTPUT FILE NAME?"
keys Enter
wait_for "OUTPUT DIRECTED TO SCREEN"
wait_for "TABLEAUX: N(one)/t(wo)/a(ll)?"
keys Enter
wait_for "ENTER TO CONTINUE:"
for line in "COMPUTED TABLEAU 4" "MAXIMUM IN TABLEAU 4" "X1          =            4.000" \
    "X2          =            2.000" "X3          =            5.000" \
    "Z           =           14.000"; do
    screen_text | grep -qF -- "$line" || fail "missing on the screen: $line"
done
keys Enter
wait_for "STATISTICS (n,Y)?"
keys n Enter
wait_for "SENSITIVITY ANALYSIS (N,y)?"
keys Enter
wait_for "AGAIN (from beginning) (n,y)?"
keys n Enter
wait_for "EXIT=0"
screen_text | grep -q "^ DATE: " || fail "DATE line not readable after the end"
screen_text | grep -q "^ ELAPSED: [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9][0-9]$" ||
    fail "ELAPSED line not readable after the end"
echo "demo session passed"
