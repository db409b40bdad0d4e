#!/usr/bin/env python3
"""An independent Monte Carlo of the yield of a 40 m L-network.

Writes l_network_40m.json (the document) and expected_yield.txt (the yield
and worst-SWR percentiles of 400,000 draws of both parts within +-5 %,
limit SWR 1.28, band 7.0-7.3 MHz), with Python's own random numbers and
plain complex arithmetic. Run once when the fixture changes:
python3 make_fixture.py
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
Z0 = 50.0
F0 = 7.15
L_UH = 0.7678
C_PF = 545.2
TOL = 0.05
LIMIT = 1.28
LOW, HIGH = 7.0, 7.3
SAMPLES = int(os.environ.get("SAMPLES", 400000))

loads = []
for k in range(41):
    f = round(6.95 + 0.01 * k, 10)
    loads.append([f, 20 + 5 * (f - F0), -10 + 20 * (f - F0)])

doc = {"z0": Z0, "swr": LIMIT, "loads": loads,
       "chain": [{"kind": 2, "value": L_UH, "value2": 0},
                 {"kind": 1, "value": C_PF, "value2": 0}]}
with open(os.path.join(HERE, "l_network_40m.json"), "w") as out:
    json.dump(doc, out, indent=1)
    out.write("\n")

band = [(f, complex(r, x)) for f, r, x in loads if LOW <= f <= HIGH]


def worst_swr(l_uh, c_pf):
    worst = 0.0
    for f, z in band:
        w = 2 * math.pi * f * 1e6
        z1 = z + 1j * w * l_uh * 1e-6
        z2 = 1 / (1 / z1 + 1j * w * c_pf * 1e-12)
        g = abs((z2 - Z0) / (z2 + Z0))
        worst = max(worst, (1 + g) / (1 - g))
    return worst


rng = random.Random(20261213)
values = []
for _ in range(SAMPLES):
    values.append(worst_swr(L_UH * (1 + TOL * rng.uniform(-1, 1)),
                            C_PF * (1 + TOL * rng.uniform(-1, 1))))
values.sort()


def pct(p):
    at = p * (len(values) - 1)
    lo = int(math.floor(at))
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (at - lo)


yield_ = sum(1 for v in values if v <= LIMIT) / len(values)
with open(os.path.join(HERE, "expected_yield.txt"), "w") as out:
    out.write("# samples yield worst_swr_p50 worst_swr_p95 nominal_worst_swr\n")
    out.write("%d %r %r %r %r\n" % (SAMPLES, yield_, pct(0.5), pct(0.95), worst_swr(L_UH, C_PF)))
print(open(os.path.join(HERE, "expected_yield.txt")).read())
