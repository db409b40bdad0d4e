#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) on C++ files of src and tests
# and fails on any warning. Needs a configured build (compile_commands.json).
#
#   bash scripts/clang-tidy.sh            the files changed since the mark
#                                         (see below)
#   bash scripts/clang-tidy.sh --all      every file
#   bash scripts/clang-tidy.sh FILE...    the files named
#
# CI runs the first form, so every change is checked without paying an hour
# for the whole tree on each run. The mark is the last commit that touched
# .ci/clang-tidy-clean: the files changed in the commits since then, plus any
# uncommitted changes, are checked; a changed header brings in the source
# file of the same name. Every file touched since the first mark has passed
# on its way in, so the mark may be moved (a new line in that file) to any
# commit whose CI run passed, or after a clean --all run, without losing
# anything; moving it keeps the runs short. In a shallow clone, which has no
# history to compare with, nothing is checked and the script says so.
#
# BUILD_DIR (default build/dev) names the build whose compile commands are
# used; JOBS (default 2) how many files are checked at once.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build/dev}"
jobs="${JOBS:-2}"
marker=.ci/clang-tidy-clean
db="$build/compile_commands.json"
if [[ ! -f "$db" ]]; then
  echo "clang-tidy: no $db; configure first (cmake --preset dev)" >&2
  exit 2
fi

# Every file the build compiles, relative to the source folder.
compiled=$(python3 - "$db" "$PWD" <<'PY'
import json, os, sys
root = sys.argv[2]
for e in json.load(open(sys.argv[1])):
    f = os.path.normpath(os.path.join(e.get("directory", ""), e["file"]))
    if f.startswith(root + os.sep):
        rel = os.path.relpath(f, root)
        if rel.startswith(("src/", "tests/")):
            print(rel)
PY
)
compiled=$(sort -u <<<"$compiled")

if [[ "${1:-}" == "--all" ]]; then
  wanted="$compiled"
elif [[ $# -gt 0 ]]; then
  wanted=$(printf '%s\n' "$@")
else
  base=$(git log -1 --format=%H -- "$marker" 2>/dev/null || true)
  if [[ -z "$base" ]] || ! git cat-file -e "$base^{commit}" 2>/dev/null ||
     [[ "$(git rev-parse --is-shallow-repository 2>/dev/null)" == "true" ]]; then
    echo "clang-tidy: no mark in this clone's history (a shallow clone?); nothing checked"
    exit 0
  else
    changed=$( { git diff --name-only "$base" HEAD; git diff --name-only HEAD; } |
               grep -E '\.(cpp|h)$' | sort -u || true)
    # A header is checked through the source file of the same name.
    wanted=$(sed -E 's/\.h$/.cpp/' <<<"$changed" | sort -u)
    echo "clang-tidy: files changed since $(git log -1 --format='%h %s' "$base")"
  fi
fi

files=$(comm -12 <(sort -u <<<"$wanted") <(echo "$compiled"))
if [[ -z "$files" ]]; then
  echo "clang-tidy: no compiled file to check"
  exit 0
fi
echo "clang-tidy: $(wc -l <<<"$files") file(s), $jobs at a time"
# --quiet drops the count of suppressed warnings; any warning fails the run.
if ! xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
       <<<"$files" 2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2); then
  echo "clang-tidy: warnings above (see .clang-tidy for the checks)" >&2
  exit 1
fi
echo "clang-tidy: no warnings"
