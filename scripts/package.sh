#!/usr/bin/env bash
# Builds the Debian package build/vantorel_<version>_amd64.deb from an
# optimised build of its own (build/package) and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package
# Debian's hardening flags (stack protector, fortify, full RELRO, bindnow);
# no compiler banner in the binaries.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -fno-ident" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset package
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls -t build/package/vantorel_*.deb | head -n 1)
cp "$deb" build/
deb=build/$(basename "$deb")

desktop-file-validate resources/vantorel.desktop
# Errors fail the script; warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "Package: $deb"
