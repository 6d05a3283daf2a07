#!/usr/bin/env bash
# The solver's report file on a disk that fills when the file is closed: the
# close comes before READY, so no READY is claimed for it, and the failure
# stands on a line of its own. The disk is a file-size limit (a write past it
# fails as on a full disk) and, where the system lets the test mount one, a
# tiny memory disk that is really full.
set -u
pivoteer=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/examples/demo.equ" "$work/"

fail() { echo "FAIL ($1): $2"; echo "--- transcript:"; cat "$work/out.txt"; exit 1; }

# The answers up to the end of the report; the report goes to $1.
answers() { printf 'y\ndemo.equ\ny\n%s\nn\nn\nn\nn\nn\n' "$1"; }

# The transcript with the rows the 40-column screen wrapped joined again (a
# bell takes no column).
unwrapped() {
    awk '{ line = line $0; shown = $0; gsub(/\a/, "", shown) }
         length(shown) != 40 { print line; line = "" }' "$work/out.txt"
}

check() {  # name report-path
    unwrapped >"$work/joined.txt"
    grep -qF "READY" "$work/joined.txt" && fail "$1" "READY claimed for a file that did not close"
    grep -qxF $'\a'"FAILED TO CLOSE $2 PROPERLY" "$work/joined.txt" ||
        fail "$1" "no failure line of its own"
    grep -qxF "DISK FULL(?), FILE MAY BE TRUNCATED" "$work/joined.txt" || fail "$1" "no DISK FULL line"
}

# A write past the file-size limit fails with the signal ignored, as a full
# disk would; the transcript goes through a pipe, which has no such limit.
cd "$work" || exit 1
answers limit.lis | (
    trap '' XFSZ
    ulimit -f 0
    TERM=dumb exec "$pivoteer"
) | cat >"$work/out.txt"
[[ ${PIPESTATUS[1]} -eq 0 ]] || fail "size limit" "exit status ${PIPESTATUS[1]}"
check "size limit" "$work/limit.lis"

# A memory disk of one page, filled before the report comes.
mkdir "$work/disk"
if unshare -rm true 2>/dev/null; then
    unshare -rm sh -c '
        mount -t tmpfs -o size=4k tmpfs "$1/disk" || exit 77
        head -c 4096 /dev/zero >"$1/disk/filler" 2>/dev/null
        cd "$1" && printf "y\ndemo.equ\ny\ndisk/o.lis\nn\nn\nn\nn\nn\n" |
            TERM=dumb "$2" >"$1/out.txt"' sh "$work" "$pivoteer"
    status=$?
    if [[ $status -ne 77 ]]; then
        [[ $status -eq 0 ]] || fail "memory disk" "exit status $status"
        check "memory disk" "$work/disk/o.lis"
    fi
fi
echo "report close checks passed"
