#!/usr/bin/env bash
# Writes the seeded dense capacity problem of the speed comparison in three
# forms: the equation format (pivoteer), lp_solve's LP format and CPLEX LP
# (glpsol). Maximise the profit of 120 products sharing 80 capacities; every
# product uses every capacity.
#
#   capacity_problem.sh OUT_PREFIX [SEED] [ROWS] [COLUMNS] [mixed]
#
# "mixed" makes the hard case: of every three rows one is a capacity (<), one
# a minimum output (>) and one a fixed blend (=), all met by a seeded point,
# so the problem is feasible but the start is not; it takes about 500 pivots.
#
# The numbers come from a Park-Miller generator in awk's exact integer range,
# so a seed gives the same problem on every machine.
set -euo pipefail
prefix=$1
seed=${2:-20261212}
rows=${3:-80}
columns=${4:-120}
mixed=0
[ "${5:-}" = mixed ] && mixed=1

awk -v seed="$seed" -v m="$rows" -v n="$columns" -v prefix="$prefix" -v mixed="$mixed" '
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
    if (mixed)
        for (j = 1; j <= n; j++) point[j] = next_int(0, 3)
    for (i = 1; i <= m; i++) {
        for (j = 1; j <= n; j++) a[i, j] = next_int(1, 20)
        relation[i] = "<"
        if (!mixed) {
            capacity[i] = next_int(2000, 9000)
            continue
        }
        used = 0
        for (j = 1; j <= n; j++) used += a[i, j] * point[j]
        if (i % 3 == 2) {
            relation[i] = ">"
            capacity[i] = used - next_int(0, 1000)
        } else if (i % 3 == 0) {
            relation[i] = "="
            capacity[i] = used
        } else {
            capacity[i] = used + next_int(0, 2000)
        }
    }
    printf "!!SEEDED DENSE %s PROBLEM %d X %d, SEED %d\r\n", mixed ? "MIXED" : "CAPACITY", m, n, seed > equ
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
        lp_relation = relation[i] == "=" ? "=" : relation[i] "="
        line[equ] = line[equ] sprintf(" %s %d\r", relation[i], capacity[i])
        line[lps] = line[lps] sprintf(" %s %d;", lp_relation, capacity[i])
        line[cpx] = line[cpx] sprintf(" %s %d", lp_relation, capacity[i])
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
