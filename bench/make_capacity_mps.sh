#!/usr/bin/env bash
# Writes the converter's capacity problem as MPS on standard output: 80 L rows,
# one N row and 120 columns, every entry nonzero and on a line of its own.
set -euo pipefail
awk 'BEGIN {
    rows = 80; columns = 120
    print "NAME CAPACITY"
    print "ROWS"
    print " N COST"
    for (i = 1; i <= rows; i++) printf " L R%d\n", i
    print "COLUMNS"
    for (k = 1; k <= columns; k++) {
        printf " X%d COST %.2f\n", k, -(1 + (k * 37) % 101) / 4
        for (i = 1; i <= rows; i++) printf " X%d R%d %.3f\n", k, i, 0.5 + ((i * 131 + k * 71) % 997) / 100
    }
    print "RHS"
    for (i = 1; i <= rows; i++) printf " B R%d %.1f\n", i, 100 + (i * 53) % 400
    print "ENDATA"
}'
