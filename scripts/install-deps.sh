#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# With --package also the tools that make and check the Debian package; with
# --profile the sampling profiler used on the benchmarks (perf).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth fonts-dejavu-core ccache nlohmann-json3-dev clang-format clang-tidy
  bash-completion
  # pdftotext: the tests read the text of the printouts and reports back.
  poppler-utils
)
# dpkg-dev computes the package's Depends (dpkg-shlibdeps); help2man writes
# the manual pages from the programs' own --help; lintian and
# desktop-file-utils check the result.
packaging=(dpkg-dev file help2man lintian desktop-file-utils)
profiling=(linux-perf)

for arg in "$@"; do
  case $arg in
    --package) packages+=("${packaging[@]}") ;;
    --profile) packages+=("${profiling[@]}") ;;
    *) echo "usage: $0 [--package] [--profile]" >&2; exit 1 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then
    sudo="sudo"
  else
    echo "error: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
