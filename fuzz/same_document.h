#pragma once

#include <cmath>
#include <cstring>

#include "document/document_file.h"

// What the document fuzz targets hold two documents to: the same numbers bit
// for bit, except that any NaN equals any NaN (the JSON form writes every
// NaN as "nan", so a file's NaN payload does not survive it), and every
// element the same in all it carries: values, cable, part losses and a
// two-port's table. Part losses compare by value: a Q of -0 is no Q, as 0
// is, and is written back as 0.
namespace fuzz {

inline bool SameValue(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

inline bool SameSParameters(const vantorel::SParameters& a, const vantorel::SParameters& b) {
    for (const auto& [x, y] : {std::pair{a.s11, b.s11}, std::pair{a.s21, b.s21},
                               std::pair{a.s12, b.s12}, std::pair{a.s22, b.s22}})
        if (!SameValue(x.real(), y.real()) || !SameValue(x.imag(), y.imag())) return false;
    return true;
}

inline bool SameTable(const vantorel::TwoPortTable* a, const vantorel::TwoPortTable* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->sourceName != b->sourceName || !SameValue(a->referenceOhms, b->referenceOhms) ||
        a->freqs.size() != b->freqs.size() || a->s.size() != b->s.size())
        return false;
    for (size_t i = 0; i < a->freqs.size(); ++i)
        if (!SameValue(a->freqs[i], b->freqs[i])) return false;
    for (size_t i = 0; i < a->s.size(); ++i)
        if (!SameSParameters(a->s[i], b->s[i])) return false;
    return true;
}

inline bool SameElement(const vantorel::Element& a, const vantorel::Element& b) {
    return a.type == b.type && SameValue(a.value, b.value) && SameValue(a.value2, b.value2) &&
           SameValue(a.line.vf, b.line.vf) && SameValue(a.line.k1, b.line.k1) &&
           SameValue(a.line.k2, b.line.k2) && a.loss == b.loss &&
           SameTable(a.twoPort.get(), b.twoPort.get());
}

inline bool SameDocument(const vantorel::DocumentFileData& a, const vantorel::DocumentFileData& b) {
    if (!SameValue(a.z0, b.z0) || !SameValue(a.swrCircle, b.swrCircle) ||
        a.loads.size() != b.loads.size() || a.chain.size() != b.chain.size() ||
        a.markers.size() != b.markers.size())
        return false;
    for (size_t i = 0; i < a.loads.size(); ++i)
        if (!SameValue(a.loads.freqs[i], b.loads.freqs[i]) ||
            !SameValue(a.loads.resistances[i], b.loads.resistances[i]) ||
            !SameValue(a.loads.reactances[i], b.loads.reactances[i]))
            return false;
    for (size_t i = 0; i < a.chain.size(); ++i)
        if (!SameElement(a.chain[i], b.chain[i])) return false;
    for (size_t i = 0; i < a.markers.size(); ++i)
        if (!SameValue(a.markers[i], b.markers[i])) return false;
    return true;
}

}  // namespace fuzz
