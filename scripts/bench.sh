#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them (pass a filter to run some).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in build/bench/bench/bench_*; do
  [[ -x $b ]] || continue
  echo "== $b"
  "$b" ${1:+--benchmark_filter="$1"}
done
