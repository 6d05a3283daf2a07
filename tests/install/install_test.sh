#!/usr/bin/env bash
# cmake --install into a fresh prefix, then the installed programs are run
# from there on the installed examples.
set -u -o pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
doc=$prefix/share/doc/pivoteer
for file in bin/pivoteer bin/rowform share/man/man1/pivoteer.1 share/man/man1/rowform.1 \
    share/doc/pivoteer/pivoteer.lis share/doc/pivoteer/rowform.inf \
    share/doc/pivoteer/README.md share/doc/pivoteer/examples/demo.equ \
    share/doc/pivoteer/examples/demo.mps; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/pivoteer" ] && [ -x "$prefix/bin/rowform" ] || fail "programs not executable"
[ -e "$doc/man" ] && fail "the manual page sources were installed as documents"

export ASAN_OPTIONS=detect_leaks=0
"$prefix/bin/pivoteer" --version | grep -q '^pivoteer (' || fail "pivoteer --version"
"$prefix/bin/rowform" --version | grep -q '^rowform (' || fail "rowform --version"
"$prefix/bin/pivoteer" --help | grep -q '^Usage: pivoteer' || fail "pivoteer --help"
"$prefix/bin/rowform" --help | grep -q '^Usage: rowform' || fail "rowform --help"

# A batch run of the installed demo, and the converter's example through a pipe.
cd "$prefix" || fail "no prefix"
"$prefix/bin/pivoteer" --statistics --ranges -o demo.lis --json demo.json \
    share/doc/pivoteer/examples/demo.equ || fail "batch run of the installed demo"
tr -d '\r' <demo.lis | grep -q '^Z           =           14.000$' || fail "the demo's optimum"
grep -q '"ending": "optimum"' demo.json || fail "the demo's JSON"
"$prefix/bin/rowform" -o demo.equ share/doc/pivoteer/examples/demo.mps || fail "rowform -o"
"$prefix/bin/rowform" share/doc/pivoteer/examples/demo.mps 2>rowform.err |
    "$prefix/bin/pivoteer" --minimize - >piped.lis
[ $? -eq 11 ] || fail "the converted example, piped, should be unbounded (exit status 11)"

if command -v mandoc >/dev/null; then
    mandoc -Tlint -W warning "$prefix"/share/man/man1/*.1 || fail "installed manual pages"
fi
echo "installed and ran from $prefix"
