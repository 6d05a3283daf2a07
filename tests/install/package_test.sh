#!/usr/bin/env bash
# cpack -G DEB builds a package that holds both programs, the manual pages and
# the guides, and declares what it needs to run.
set -u
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    fail "cpack -G DEB failed"
}
deb=$(ls "$work"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb made"
[ "$(dpkg-deb -f "$deb" Package)" = pivoteer ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
# A program linked against the C library needs its package; a static one does not.
needs="ncurses-base"
file -L "$build/pivoteer" | grep -q "dynamically linked" && needs="libc6 $needs"
for needed in $needs; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/pivoteer ./usr/bin/rowform ./usr/share/man/man1/pivoteer.1 \
    ./usr/share/man/man1/rowform.1 ./usr/share/doc/pivoteer/pivoteer.lis \
    ./usr/share/doc/pivoteer/examples/demo.equ; do
    grep -q " $file\$" <<<"$contents" || fail "not in the package: $file"
done
echo "$(basename "$deb"): Depends: $depends"
