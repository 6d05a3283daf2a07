#!/usr/bin/env bash
# Every C++ source of the project is as the project's .clang-format lays it out.
set -u
cd "$1" || exit 1
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 77; }
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
