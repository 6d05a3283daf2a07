#!/usr/bin/env bash
# Converts the capacity MPS file with ROWFORM and with glpsol (free MPS to LP),
# each as a whole process, many times side by side, and prints the time ratio
# ROWFORM / glpsol. Usage: bench/rowform_vs_glpsol.sh [ROWFORM] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rowform="${1:-}"
runs="${2:-300}"
source "$root/bench/bench_build.sh"
if [[ -z "$rowform" ]]; then
    bench_release_build build/release rowform
    rowform="$build/rowform"
fi
rowform="$(realpath "$rowform")"
command -v glpsol >/dev/null || { echo "glpsol is missing (apt-get install glpk-utils)" >&2; exit 2; }

bench_scratch
"$root/bench/make_capacity_mps.sh" >"$work/cap.mps"
cd "$work"

# Both must succeed before anything is timed.
"$rowform" cap.mps out.equ >/dev/null
grep -q '^END' out.equ || { echo "ROWFORM wrote no equation text" >&2; exit 1; }
glpsol --freemps cap.mps --check --wlp out.lp >/dev/null
rm -f out.equ out.lp

# Every run writes a new file, so no run asks before overwriting and no
# removal is timed.
now() { date +%s%N; }
time_rowform() {
    local start end
    start=$(now)
    for ((i = 0; i < runs; i++)); do
        "$rowform" cap.mps "r$i.equ" >/dev/null
    done
    end=$(now)
    rm -f r*.equ
    echo $((end - start))
}
time_glpsol() {
    local start end
    start=$(now)
    for ((i = 0; i < runs; i++)); do
        glpsol --freemps cap.mps --check --wlp "g$i.lp" >/dev/null
    done
    end=$(now)
    rm -f g*.lp
    echo $((end - start))
}

# Alternate the two so that a busy machine weighs on both alike.
ours=0 theirs=0
for round in 1 2 3; do
    ours=$((ours + $(time_rowform)))
    theirs=$((theirs + $(time_glpsol)))
done
total=$((3 * runs))
target=0.35
ratio=$(awk -v o="$ours" -v t="$theirs" 'BEGIN { printf "%.3f", o / t }')
awk -v o="$ours" -v t="$theirs" -v n="$total" 'BEGIN {
    printf "capacity file: 80 L rows, 1 N row, 120 columns, 9720 entries; %d conversions each\n", n
    printf "rowform: %.3f ms per conversion\n", o / n / 1e6
    printf "glpsol:  %.3f ms per conversion\n", t / n / 1e6
}'
echo "ratio (rowform / glpsol): $ratio (target $target or less)"
bench_verdict "$ratio" "$target"
