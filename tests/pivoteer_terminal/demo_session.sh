#!/usr/bin/env bash
# The solver on a real terminal: the demo problem that ./run offers, solved
# with the report on the screen, in a private tmux server. Waits poll for text.
set -u
pivoteer=$1
source_dir=$2
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$(dirname "$0")/../support/tmux_helpers.sh"
work=$tmux_work
TMUX_CHECK_NAME="demo session"

# The same start as ./run: the demo problem preset at the first input prompt.
cat >"$work/run.sh" <<SCRIPT
export ASAN_OPTIONS=detect_leaks=0
cd "$source_dir"
"$pivoteer" /iexamples/demo.equ
echo "EXIT=\$?"
exec sleep 600
SCRIPT
tmux_start 60 30 screen "sh $work/run.sh"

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
