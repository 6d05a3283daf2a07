#!/usr/bin/env bash
# The manual pages pass mandoc's checks: no warning, no error. (Its style notes
# are left out: one of them asks for every page named under SEE ALSO to be
# installed on this machine already.)
set -u
command -v mandoc >/dev/null || { echo "mandoc is not installed"; exit 77; }
mandoc -Tlint -W warning "$1"/*.1
