#!/usr/bin/env bash
# Quick start: install what is missing, build with ASan/UBSan, run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
