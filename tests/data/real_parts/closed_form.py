#!/usr/bin/env python3
"""Closed forms of the real parts, written independently of the program.

Carries every load of real_parts.json through its chain with plain complex
arithmetic and writes what `vantorel-cli table --all --loss` must print
(step,freq_mhz,real,imag,swr,loss_db) to expected.csv. Run once when the
fixture changes: python3 closed_form.py
"""
import cmath
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def q_at(e, f):
    q = e.get("q")
    if q is None:
        return None
    law = e.get("q_law", "constant")
    if law == "sqrt":
        return q * math.sqrt(f / e["q_mhz"])
    if law == "linear":
        return q * f / e["q_mhz"]
    return q


def part_impedance(e, f):
    """Impedance of a capacitor (pF) or inductor (uH) with Q and SRF."""
    w = 2 * math.pi * f * 1e6
    q = q_at(e, f)
    srf = e.get("srf_mhz")
    if e["kind"] in (0, 1):
        c = e["value"] * 1e-12
        ls = 1 / ((2 * math.pi * srf * 1e6) ** 2 * c) if srf else 0.0
        r = 1 / (w * c * q) if q else 0.0
        return complex(r, w * ls - 1 / (w * c))
    l = e["value"] * 1e-6
    coil = complex(w * l / q if q else 0.0, w * l)
    if not srf:
        return coil
    cp = 1 / ((2 * math.pi * srf * 1e6) ** 2 * l)
    return 1 / (1 / coil + 1j * w * cp)


def step(e, f, z):
    """The element added to z: the new impedance and the fraction of the
    power entering it that reaches z."""
    k = e["kind"]
    if k in (0, 2):
        zs = part_impedance(e, f)
        return z + zs, z.real / (z + zs).real
    if k in (1, 3):
        ys = 1 / part_impedance(e, f)
        y = 1 / z
        return 1 / (y + ys), y.real / (y + ys).real
    if k == 9:
        return z + e["value"], z.real / (z.real + e["value"])
    if k == 10:
        y = 1 / z
        return 1 / (y + 1 / e["value"]), y.real / (y.real + 1 / e["value"])
    if k == 11:
        return z / e["value"], 1.0
    raise ValueError(k)


def swr(z, z0):
    g = abs((z - z0) / (z + z0))
    return (1 + g) / (1 - g)


def main():
    doc = json.load(open(os.path.join(HERE, "real_parts.json")))
    z0 = doc["z0"]
    rows = []
    points = [(f, complex(r, x), 1.0) for f, r, x in doc["loads"]]
    for s in range(len(doc["chain"]) + 1):
        if s > 0:
            e = doc["chain"][s - 1]
            nxt = []
            for f, z, eta in points:
                z2, eta_step = step(e, f, z)
                nxt.append((f, z2, eta * eta_step))
            points = nxt
        for f, z, eta in points:
            rows.append("%d,%r,%r,%r,%r,%r" % (s, f, z.real, z.imag, swr(z, z0),
                                               -10 * math.log10(eta) if s else 0.0))
    with open(os.path.join(HERE, "expected.csv"), "w") as out:
        out.write("step,freq_mhz,real,imag,swr,loss_db\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
