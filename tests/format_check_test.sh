#!/usr/bin/env bash
# scripts/check-format passes a clean tree and fails on a slip, both in a git checkout and in a
# tree without git (a source tarball), where it must still check every C++ file, not none. What
# the build folders hold is not ours and is not checked.
set -euo pipefail
source_dir=${1:?usage: format_check_test.sh SOURCE_DIR}
check=$source_dir/scripts/check-format
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cp "$source_dir/.clang-format" "$tree/"
mkdir -p "$tree/views" "$tree/build" "$tree/build-asan"
printf 'int Answer()\n{\n    return 42;\n}\n' >"$tree/views/answer.cpp"
for folder in build build-asan; do
    printf 'int  Generated( ){return 1;}\n' >"$tree/$folder/generated.cpp"
done
slip='int  Slip( ){return 1;}\n'

"$check" "$tree" >/dev/null || fail "a clean tree without git does not pass"
printf "$slip" >"$tree/views/slip.h"
"$check" "$tree" >/dev/null 2>&1 && fail "a slip in a tree without git passes"
rm "$tree/views/slip.h"
mkdir "$tree/empty"
"$check" "$tree/empty" >/dev/null 2>&1 && fail "a tree without a C++ file passes"
rmdir "$tree/empty"

if command -v git >/dev/null; then
    git -C "$tree" init -q
    git -C "$tree" add .clang-format views/answer.cpp
    "$check" "$tree" >/dev/null || fail "a clean git checkout does not pass"
    printf "$slip" >"$tree/views/slip.cpp"
    git -C "$tree" add views/slip.cpp
    "$check" "$tree" >/dev/null 2>&1 && fail "a tracked slip passes"
fi

[ "$failures" -eq 0 ] || exit 1
echo "OK: check-format fails on a slip, with git and without"
