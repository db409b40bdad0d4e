#!/usr/bin/env bash
# Quick start: install what is missing, build with ASan/UBSan, run every test.
# In CI (CI=true) more checks run: every source file must be formatted, no
# include circle may form, clang-tidy finds nothing in the files changed
# since its mark, and the core must build and pass its tests with no Qt at
# all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
ci=false
[[ "${CI:-}" == "true" ]] && ci=true
if $ci; then
  bash scripts/check-format.sh
  python3 scripts/check-includes.py
fi
cmake --preset dev
cmake --build --preset dev
if $ci; then
  # On what changed since the mark in .ci/clang-tidy-clean; see the script.
  bash scripts/clang-tidy.sh
fi
ctest --preset dev
if $ci; then
  cmake --preset core
  cmake --build --preset core
  ctest --preset core
fi
