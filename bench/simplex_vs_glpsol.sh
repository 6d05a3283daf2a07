#!/usr/bin/env bash
# Speed comparison, not a test: the engine's in-process set-up and solve of the
# seeded dense capacity problem (80 constraints, 120 variables; Google
# Benchmark, bench/simplex_bench.cpp) against glpsol's whole process on the
# same problem, measured side by side in one run. Prints both times and the
# ratio; the target is a ratio of 0.25 or less.
#
#   bench/simplex_vs_glpsol.sh            (RUNS=20 BATCHES=5)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${RUNS:-20}
batches=${BATCHES:-5}
seed=20261212  # the seed simplex_bench.cpp builds its problem from
target=0.25

command -v glpsol >/dev/null || {
    echo "glpsol is missing: sudo apt-get install glpk-utils" >&2
    exit 1
}

source "$here/bench/bench_build.sh"
bench_release_build build/bench simplex_bench -DPV_BENCH=ON
bench="$build/bench/simplex_bench"

bench_scratch
cd "$work"
"$here/bench/capacity_problem.sh" capacity "$seed"
run_glpsol() { glpsol --lp capacity.cplex.lp -o glpsol.sol >/dev/null; }

# Both must solve the same problem to the same optimum.
run_glpsol
read -r engine_value pivots < <("$bench" --optimum)
glpsol_value=$(awk '/^Objective:/ { print $4; exit }' glpsol.sol)
if ! awk -v a="$engine_value" -v b="$glpsol_value" \
    'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1e-6 * (b < 0 ? -b : b)) }'; then
    echo "optima differ: engine $engine_value, glpsol $glpsol_value" >&2
    exit 1
fi

# Microseconds per run of the batch with the least wall time, for glpsol, and
# the least wall time of the engine's repetitions, taken in turns.
glpsol_best=""
engine_best=""
TIMEFORMAT='%3R'
for ((batch = 0; batch < batches; batch++)); do
    wall=$({ time for ((i = 0; i < runs; i++)); do run_glpsol; done; } 2>&1)
    us=$(awk -v t="$wall" -v n="$runs" 'BEGIN { printf "%d", t * 1e6 / n }')
    if [ -z "$glpsol_best" ] || [ "$us" -lt "$glpsol_best" ]; then glpsol_best=$us; fi
    us=$("$bench" --benchmark_filter='^SetUpAndSolve$' --benchmark_format=csv \
        --benchmark_min_time=0.2 2>/dev/null |
        awk -F, '$1 == "\"SetUpAndSolve\"" { printf "%d", $3 }')
    if [ -z "$engine_best" ] || [ "$us" -lt "$engine_best" ]; then engine_best=$us; fi
done

ratio=$(awk -v a="$engine_best" -v b="$glpsol_best" 'BEGIN { printf "%.3f", a / b }')
echo "Seeded dense capacity problem: 80 constraints, 120 variables, seed $seed"
echo "optimum $engine_value after $pivots pivots (glpsol $glpsol_value)"
echo "engine set-up and solve, in process: $engine_best us (best of $batches)"
echo "glpsol, whole process:               $glpsol_best us (best of $batches batches of $runs)"
echo "ratio engine / glpsol = $ratio (target <= $target)"
bench_verdict "$ratio" "$target"
