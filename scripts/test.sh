#!/usr/bin/env bash
# Set up, build and run every test headless: the normal build, the formatting
# of every source (.clang-format, by the clang-format version it is written
# for), clang-tidy over the changed sources (scripts/tidy.sh) and the Debian
# package
# (scripts/package_test.sh), then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzer of the
# saved-filling loader for a minute.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen

echo "== build"
"$here/scripts/setup.sh" "$here/build"
echo "== tests"
ctest --test-dir "$here/build" --output-on-failure -j2
# .clang-format is written for clang-format 14, whose layout another major
# version does not keep: the check names the version it needs.
clang_format_major=14
clang_format=$(command -v "clang-format-$clang_format_major" || command -v clang-format || true)
found=$("${clang_format:-clang-format}" --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p' || true)
echo "== formatting (.clang-format, clang-format $clang_format_major)"
if [ "$found" != "$clang_format_major" ]; then
  installed="no clang-format is installed"
  [ -z "$found" ] || installed="clang-format $found is installed, whose layout differs"
  echo "The formatting check needs clang-format $clang_format_major; $installed." >&2
  echo "Install clang-format-$clang_format_major (Debian 12: the package clang-format)." >&2
  exit 1
fi
(cd "$here" && git ls-files -z '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run -Werror)
echo "== clang-tidy over the changed sources (.clang-tidy; VKT_TIDY_ALL=1: every source)"
"$here/scripts/tidy.sh" "$here/build"
echo "== the Debian package: built, checked, unpacked and run"
"$here/scripts/package_test.sh" "$here/build"

echo "== sanitizer build (ASan, UBSan)"
"$here/scripts/setup.sh" "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVKT_SANITIZE=ON -DVKT_BUILD_BENCH=OFF
echo "== tests under the sanitizers"
LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$here/build-sanitize" --output-on-failure -j2 --label-exclude long

if [ -x "$here/scripts/fuzz.sh" ]; then
  echo "== fuzzing the loader"
  "$here/scripts/fuzz.sh" "${VKT_FUZZ_SECONDS:-60}"
fi
echo "== all tests passed"
