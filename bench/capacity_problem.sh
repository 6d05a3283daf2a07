#!/usr/bin/env bash
# Writes the seeded dense capacity problem of the speed comparison in three
# forms: the equation format (pivoteer), lp_solve's LP format and CPLEX LP
# (glpsol). Maximise the profit of 120 products sharing 80 capacities; every
# product uses every capacity.
#
#   capacity_problem.sh OUT_PREFIX [SEED] [ROWS] [COLUMNS]
#
# The numbers come from a Park-Miller generator in awk's exact integer range,
# so a seed gives the same problem on every machine.
set -euo pipefail
prefix=$1
seed=${2:-20261212}
rows=${3:-80}
columns=${4:-120}

awk -v seed="$seed" -v m="$rows" -v n="$columns" -v prefix="$prefix" '
function next_int(lo, hi) {
    state = (state * 16807) % 2147483647
    return lo + state % (hi - lo + 1)
}
# Breaks a long row before it passes 100 characters: "&" continues an
# equation row; LP formats take any line end between terms.
function put(file, text, mark) {
    if (length(line[file]) + length(text) > 100) {
        print line[file] mark > file
        line[file] = "   "
    }
    line[file] = line[file] text
}
function finish(file) {
    print line[file] > file
    line[file] = ""
}
BEGIN {
    state = seed % 2147483646 + 1
    equ = prefix ".equ"; lps = prefix ".lp"; cpx = prefix ".cplex.lp"
    for (j = 1; j <= n; j++) profit[j] = next_int(10, 60)
    for (i = 1; i <= m; i++) {
        for (j = 1; j <= n; j++) a[i, j] = next_int(1, 20)
        capacity[i] = next_int(2000, 9000)
    }
    printf "!!SEEDED DENSE CAPACITY PROBLEM %d X %d, SEED %d\r\n", m, n, seed > equ
    print "/* seeded dense capacity problem */" > lps
    print "\\ seeded dense capacity problem" > cpx

    line[lps] = "max: "; line[cpx] = "Maximize\n profit: "
    for (j = 1; j <= n; j++) {
        put(lps, sprintf(" +%d X%03d", profit[j], j), "")
        put(cpx, sprintf(" + %d X%03d", profit[j], j), "")
    }
    line[lps] = line[lps] ";"
    finish(lps); finish(cpx)
    print "Subject To" > cpx

    for (i = 1; i <= m; i++) {
        line[equ] = sprintf("CAP%02d:", i)
        line[lps] = sprintf("CAP%02d:", i)
        line[cpx] = sprintf(" CAP%02d:", i)
        for (j = 1; j <= n; j++) {
            put(equ, sprintf(" +%dX%03d", a[i, j], j), " &\r")
            put(lps, sprintf(" +%d X%03d", a[i, j], j), "")
            put(cpx, sprintf(" + %d X%03d", a[i, j], j), "")
        }
        line[equ] = line[equ] sprintf(" < %d\r", capacity[i])
        line[lps] = line[lps] sprintf(" <= %d;", capacity[i])
        line[cpx] = line[cpx] sprintf(" <= %d", capacity[i])
        finish(equ); finish(lps); finish(cpx)
    }
    print "END\r" > equ
    line[equ] = "PROFIT:"
    for (j = 1; j <= n; j++) put(equ, sprintf(" +%dX%03d", profit[j], j), " &\r")
    line[equ] = line[equ] "\r"
    finish(equ)
    print "END\r" > equ
    print "End" > cpx
}'
