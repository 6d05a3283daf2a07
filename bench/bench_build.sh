# Sourced by the comparison scripts: the release build they time and a scratch
# folder that goes away at the end.
#
#   bench_release_build DEFAULT_DIR TARGET [CMAKE_OPTION ...]
# builds TARGET in $PV_BUILD, or DEFAULT_DIR under the project, and sets $build.
bench_release_build() {
    local default_dir=$1 target=$2
    shift 2
    local root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    build="${PV_BUILD:-$root/$default_dir}"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF "$@" >/dev/null
    fi
    cmake --build "$build" -j "$(nproc)" --target "$target" >/dev/null
}

# Sets $work to a new folder, removed when the script ends.
bench_scratch() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# Prints "target met" when RATIO is at most TARGET, else "target missed".
bench_verdict() {
    if awk -v r="$1" -v t="$2" 'BEGIN { exit !(r <= t) }'; then
        echo "target met"
    else
        echo "target missed"
    fi
}
