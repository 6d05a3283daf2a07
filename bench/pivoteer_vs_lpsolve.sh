#!/usr/bin/env bash
# Speed comparison, not a test: pivoteer against lp_solve -S4 (and glpsol) on
# three seeded problems, each read from a file, pivoteer writing its report,
# statistics and sensitivity analysis included, to a file:
#   capacity  dense, 80 capacities (<), 120 variables (about 20 pivots);
#   mixed     dense, 80 rows with <, > and =, 120 variables (about 500 pivots);
#   small     30 rows with <, > and =, 30 variables.
# Every figure is the whole process, start to exit, the runs of the programs
# taken in turn so that a busy machine weighs on all alike. Prints the median
# wall time of RUNS runs, the wall ratio to lp_solve, and the peak memory.
#
#   bench/pivoteer_vs_lpsolve.sh            (RUNS=40 SEED=20261212)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${RUNS:-40}
seed=${SEED:-20261212}

for tool in lp_solve glpsol; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: sudo apt-get install lp-solve glpk-utils" >&2
        exit 1
    }
done

# The release build that ./run uses.
source "$here/bench/bench_build.sh"
bench_release_build build/release pivoteer
pivoteer="$build/pivoteer"

bench_scratch
cd "$work"

# Wall microseconds of one run of a command, by the shell's own clock (no
# process is started to read it).
wall_us() {
    local start=$EPOCHREALTIME
    "$@"
    local end=$EPOCHREALTIME
    echo $((${end/./} - ${start/./}))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Peak resident memory of one run in kB, from getrusage by way of time(1).
peak_kb() {
    /usr/bin/time -f %M -o peak.txt "$@" >/dev/null 2>&1 || true
    cat peak.txt
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# INPUT FROM FILE, its name, MAXIMIZE, the report file, OVERWRITE (the report
# of the run before is there: no rm process is timed with the solver),
# FORMFEED, TABLEAUX, STATISTICS, SENSITIVITY ANALYSIS, AGAIN.
run_pivoteer() { "$pivoteer" <"$1.answers" >/dev/null; }
run_lpsolve() { lp_solve -S4 "$1.lp" >"$1.lpsolve"; }
run_glpsol() { glpsol --lp "$1.cplex.lp" --ranges "$1.rng" -o "$1.sol" >/dev/null; }

# compare NAME TARGET: times the three programs on the problem NAME and prints
# its lines.
compare() {
    local name=$1 target=$2 i
    printf 'y\n%s.equ\ny\n%s.lis\ny\nn\nn\ny\ny\nn\n' "$name" "$name" >"$name.answers"
    : >"$name.lis"
    for ((i = 0; i < runs; i++)); do
        wall_us run_pivoteer "$name" >>"$name.pv"
        wall_us run_lpsolve "$name" >>"$name.lp_us"
        wall_us run_glpsol "$name" >>"$name.glp"
    done
    local pv lp glp pv_kb lp_kb glp_kb pivots pv_value lp_value glp_value
    pv=$(median <"$name.pv")
    lp=$(median <"$name.lp_us")
    glp=$(median <"$name.glp")
    pv_kb=$(peak_kb "$pivoteer" <"$name.answers")
    lp_kb=$(peak_kb lp_solve -S4 "$name.lp")
    glp_kb=$(peak_kb glpsol --lp "$name.cplex.lp" --ranges "$name.rng")
    pivots=$(awk '/IN TABLEAU/ && !n++ { print $NF - 1 }' "$name.lis")
    pv_value=$(awk '$1 == "PROFIT" && $2 == "=" && !n++ { print $3 }' "$name.lis" | tr -d '\r')
    lp_value=$(awk '/Value of objective function:/ { print $NF; exit }' "$name.lpsolve")
    glp_value=$(awk '/^Objective:/ { print $4; exit }' "$name.sol")
    echo
    echo "$name: $(awk 'NR == 1 { gsub(/[\r!]/, ""); print }' "$name.equ"), $pivots pivots"
    printf '%-10s %10s %10s %18s\n' program "wall (us)" "peak (kB)" optimum
    printf '%-10s %10s %10s %18s\n' pivoteer "$pv" "$pv_kb" "$pv_value"
    printf '%-10s %10s %10s %18s\n' lp_solve "$lp" "$lp_kb" "$lp_value"
    printf '%-10s %10s %10s %18s\n' glpsol "$glp" "$glp_kb" "$glp_value"
    local lp_ratio
    lp_ratio=$(ratio "$pv" "$lp")
    echo "pivoteer / lp_solve = $lp_ratio wall (target <= $target), $(ratio "$pv_kb" "$lp_kb") peak memory (target <= 1)"
    echo "pivoteer / glpsol   = $(ratio "$pv" "$glp") wall"
    echo "$name: time $(bench_verdict "$lp_ratio" "$target"), memory $(bench_verdict "$pv_kb" "$lp_kb")"
}

"$here/bench/capacity_problem.sh" capacity "$seed"
"$here/bench/capacity_problem.sh" mixed "$seed" 80 120 mixed
"$here/bench/capacity_problem.sh" small "$seed" 30 30 mixed
echo "median of $runs runs each, whole process; wall times on a busy machine are noisy"
compare capacity 0.5
compare mixed 0.3
compare small 1
