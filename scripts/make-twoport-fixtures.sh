#!/bin/bash
# Regenerates the two-port fixtures in tests/data/twoport from scikit-rf, an
# independent RF library: Touchstone files of one network in every format the
# reader takes, with the S-parameters scikit-rf gives for them, and the
# cascades, input impedances and de-embedded loads the tests compare with.
# Neither the build nor the tests need scikit-rf; run this only to change the
# fixtures, then commit what it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! /usr/bin/python3 -c 'import skrf' 2>/dev/null; then
    apt-get install -y python3-scikit-rf
fi
MPLBACKEND=Agg /usr/bin/python3 scripts/twoport_fixtures.py tests/data/twoport
