#!/usr/bin/env bash
# Speed comparison, not a test: pivoteer against lp_solve and glpsol on the
# seeded dense capacity problem (80 constraints, 120 variables). pivoteer reads
# the problem from a file and writes its report, statistics and sensitivity
# analysis included, to a file; lp_solve runs with -S4, glpsol with --ranges.
# Every figure is the whole process, start to exit: the best of BATCHES
# batches of RUNS runs each. Prints the times, both ratios and the peak memory.
#
#   bench/pivoteer_vs_lpsolve.sh            (RUNS=20 BATCHES=5 SEED=20261212)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${RUNS:-20}
batches=${BATCHES:-5}
seed=${SEED:-20261212}
target=0.5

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
"$here/bench/capacity_problem.sh" capacity "$seed"
# INPUT FROM FILE, its name, MAXIMIZE, the report file, OVERWRITE (the report
# of the run before is there: no rm process is timed with the solver),
# FORMFEED, TABLEAUX, STATISTICS, SENSITIVITY ANALYSIS, AGAIN.
printf 'y\ncapacity.equ\ny\ncapacity.lis\ny\nn\nn\ny\ny\nn\n' >answers
: >capacity.lis

run_pivoteer() { "$pivoteer" <answers >/dev/null; }
run_lpsolve() { lp_solve -S4 capacity.lp >lpsolve.out; }
run_glpsol() { glpsol --lp capacity.cplex.lp --ranges glpsol.rng -o glpsol.sol >/dev/null; }

# "wall cpu" in microseconds per run, of the batch with the least wall time.
# CPU time (user + system of the runs) is the steadier figure on a busy machine.
best_time() {
    local best_wall="" best_cpu="" batch i wall user system
    local TIMEFORMAT='%3R %3U %3S'
    for ((batch = 0; batch < batches; batch++)); do
        read -r wall user system < <({ time for ((i = 0; i < runs; i++)); do "$1"; done; } 2>&1)
        wall=$(awk -v t="$wall" -v n="$runs" 'BEGIN { printf "%d", t * 1e6 / n }')
        if [ -z "$best_wall" ] || [ "$wall" -lt "$best_wall" ]; then
            best_wall=$wall
            best_cpu=$(awk -v u="$user" -v s="$system" -v n="$runs" \
                'BEGIN { printf "%d", (u + s) * 1e6 / n }')
        fi
    done
    echo "$best_wall $best_cpu"
}

# Peak resident memory of one run in kB, from getrusage by way of time(1).
peak_memory() {
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f %M -o peak.txt "$@" >/dev/null 2>&1 <answers || true
        cat peak.txt
    else
        echo "n/a"
    fi
}

read -r pv_us pv_cpu < <(best_time run_pivoteer)
read -r lp_us lp_cpu < <(best_time run_lpsolve)
read -r glp_us glp_cpu < <(best_time run_glpsol)
pv_kb=$(peak_memory "$pivoteer")
lp_kb=$(peak_memory lp_solve -S4 capacity.lp)
glp_kb=$(peak_memory glpsol --lp capacity.cplex.lp --ranges glpsol.rng)

# The three optima must agree before the times mean anything.
run_pivoteer
run_lpsolve
run_glpsol
pv_value=$(tr -d '\r' <capacity.lis | awk '$1 == "PROFIT" && $2 == "=" { print $3; exit }')
lp_value=$(awk '/Value of objective function:/ { print $NF; exit }' lpsolve.out)
glp_value=$(awk '/^Objective:/ { print $4; exit }' glpsol.sol)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
lp_ratio=$(ratio "$pv_us" "$lp_us")
glp_ratio=$(ratio "$pv_us" "$glp_us")
lp_cpu_ratio=$(ratio "$pv_cpu" "$lp_cpu")
glp_cpu_ratio=$(ratio "$pv_cpu" "$glp_cpu")

echo "Seeded dense capacity problem: 80 constraints, 120 variables, seed $seed"
echo "best of $batches batches of $runs runs, whole process each"
printf '%-10s %10s %10s %10s %18s\n' program "wall (us)" "cpu (us)" "peak (kB)" optimum
printf '%-10s %10s %10s %10s %18s\n' pivoteer "$pv_us" "$pv_cpu" "$pv_kb" "$pv_value"
printf '%-10s %10s %10s %10s %18s\n' lp_solve "$lp_us" "$lp_cpu" "$lp_kb" "$lp_value"
printf '%-10s %10s %10s %10s %18s\n' glpsol "$glp_us" "$glp_cpu" "$glp_kb" "$glp_value"
echo "pivoteer / lp_solve = $lp_ratio wall, $lp_cpu_ratio cpu (target <= $target, wall)"
echo "pivoteer / glpsol   = $glp_ratio wall, $glp_cpu_ratio cpu"
bench_verdict "$lp_ratio" "$target"
