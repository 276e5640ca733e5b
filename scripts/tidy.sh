#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the C++ sources that
# changed, with the compile commands of the build folder; any warning fails.
#   scripts/tidy.sh BUILD_DIR [BASE]
# The changed sources are those that differ from BASE (default: where the
# branch left main; on main itself, the last commit), uncommitted changes
# included; a changed header is checked through the source of the same name
# and every source that includes it. VKT_TIDY_ALL=1 checks every source: it
# takes about 7 s of processor time a source, some 11 minutes for the tree on
# one core, too long for each run of the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}
cd "$here"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json (configure with scripts/setup.sh)" >&2
  exit 1
fi

# Every source the build compiles, except Qt's generated ones.
mapfile -t compiled < <(python3 - "$build/compile_commands.json" "$here" <<'PY'
import json, os, sys
root = sys.argv[2] + "/"
for entry in json.load(open(sys.argv[1])):
    f = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if f.startswith(root) and "_autogen" not in f:
        print(os.path.relpath(f, root))
PY
)

if [ "${VKT_TIDY_ALL:-0}" = 1 ]; then
  sources=("${compiled[@]}")
else
  base=${2:-}
  if [ -z "$base" ]; then
    base=$(git merge-base HEAD main 2>/dev/null || true)
    if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
      base=$(git rev-parse --verify -q HEAD~1 || git rev-parse HEAD)
    fi
  fi
  mapfile -t changed < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h';
                           git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
  sources=()
  for source in "${compiled[@]}"; do
    for file in "${changed[@]}"; do
      header=${file%.h}
      if [ "$source" = "$file" ] || { [ "$header" != "$file" ] && {
             [ "$source" = "$header.cpp" ] || grep -q "#include \"\(.*/\)\?$(basename "$file")\"" "$source"; }; }; then
        sources+=("$source")
        break
      fi
    done
  done
fi
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u | sed '/^$/d')
if ((${#sources[@]} == 0)); then
  echo "clang-tidy: no changed sources"
  exit 0
fi
echo "clang-tidy: ${#sources[@]} sources"
status=0
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2> >(grep -v "warnings generated" >&2) || status=$?
exit $status
