#!/usr/bin/env bash
# What the verification of every ending costs, not a test. On the seeded dense
# capacity problem (80 constraints, 120 variables, about 20 pivots, no
# rebuild), pivoteer's whole process (reading the file, solving, writing the
# report with statistics and sensitivity analysis to a file) against the same
# program built from a copy of the sources with the verification off (no exact
# data kept, no ending verified), the two run in turns; and the engine's solve
# in process without and with it (verification_bench --cost, warm caches).
# Every figure is the median of RUNS runs. The verification's share is the
# difference of the whole processes over the verified one, from the two
# medians (the verdict) and from the median of the pairs' differences (less
# swayed by a busy machine); the target is 0.10 or less.
#
#   bench/verification_cost.sh            (RUNS=201)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${RUNS:-201}
seed=20261212  # the seed verification_bench.cpp builds its problem from
target=0.10

source "$here/bench/bench_build.sh"
bench_release_build build/bench verification_bench -DPV_BENCH=ON
bench_release_build build/bench pivoteer -DPV_BENCH=ON
pivoteer="$build/pivoteer"
bench="$build/bench/verification_bench"

bench_scratch
cd "$work"

# The copy without the verification: the solve's default turned off and the
# reader's exact numbers not kept.
mkdir source
git -C "$here" ls-files -z | (cd "$here" && xargs -0 tar -cf -) | tar -xf - -C source
sed -i 's/^    bool verify = true;$/    bool verify = false;/' source/engine/solve_loop.h
sed -i '/^void ExactProblem::Set[A-Za-z]*(.*) {$/a\    return;' source/engine/exact_problem.cpp
if ! grep -q 'bool verify = false;' source/engine/solve_loop.h ||
    [ "$(grep -c '^    return;$' source/engine/exact_problem.cpp)" -lt 4 ]; then
    echo "the copy without the verification could not be made" >&2
    exit 1
fi
cmake -S source -B unverified -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF >/dev/null
cmake --build unverified -j "$(nproc)" --target pivoteer >/dev/null
unverified=unverified/pivoteer

"$here/bench/capacity_problem.sh" capacity "$seed"
# INPUT FROM FILE, its name, MAXIMIZE, the report file, OVERWRITE, FORMFEED,
# TABLEAUX, STATISTICS, SENSITIVITY ANALYSIS, AGAIN.
printf 'y\ncapacity.equ\ny\ncapacity.lis\ny\nn\nn\ny\ny\nn\n' >answers
: >capacity.lis
"$pivoteer" <answers >console.txt
if grep -q "REBUILT" console.txt || ! grep -q "FOUND A FEASIBLE MAXIMUM" console.txt; then
    echo "the capacity problem should solve without a rebuild" >&2
    exit 1
fi
# The same report but for the time in its page headings.
grep -v "Ivo Marten" capacity.lis >verified.lis
"$unverified" <answers >/dev/null
if ! grep -v "Ivo Marten" capacity.lis | cmp -s - verified.lis; then
    echo "the two programs should write the same report" >&2
    exit 1
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
wall_us() {
    local start=$EPOCHREALTIME
    "$1" <answers >/dev/null
    local end=$EPOCHREALTIME
    echo $((${end/./} - ${start/./}))
}

# In pairs, the order turned every other time so that neither program always
# runs just after the other; each pair's difference is kept too, so that a
# slow spell of the machine weighs on both sides of a difference alike.
for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
        v=$(wall_us "$pivoteer")
        u=$(wall_us "$unverified")
    else
        u=$(wall_us "$unverified")
        v=$(wall_us "$pivoteer")
    fi
    echo "$v" >>verified.us
    echo "$u" >>unverified.us
    echo $((v - u)) >>difference.us
done
with=$(median <verified.us)
without=$(median <unverified.us)
difference=$(median <difference.us)
read -r solve_without solve_with rebuilds < <("$bench" --cost "$runs")
share=$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.3f", (a - b) / a }')
paired=$(awk -v d="$difference" -v a="$with" 'BEGIN { printf "%.3f", d / a }')
echo "Seeded dense capacity problem: 80 constraints, 120 variables, seed $seed"
echo "pivoteer, whole process: $with us verified, $without us without (medians of $runs)"
echo "median difference of the pairs: $difference us"
echo "solve in process: $solve_with us verified, $solve_without us without ($rebuilds rebuilds)"
echo "verification / whole process = $share by the medians, $paired by the pairs (target <= $target)"
bench_verdict "$share" "$target"
