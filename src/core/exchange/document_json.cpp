/*
 * Converts a document's data (reference impedance, SWR circle, loads, element chain and markers)
 * to JSON text and back. Writing builds the text by hand so that every double goes through
 * AppendNumber and reads back exactly, with non-finite values written as strings. Reading parses
 * with nlohmann::json and then walks each level with CheckMembers and ReadNumber. Each element
 * goes in turn through the cable, part-loss and two-port readers, and checks on the whole document
 * follow. Every refusal sets `error` to a message naming the place. When parsing itself fails, the
 * text is parsed a second time with a SAX handler only to find where.
 */
#include "exchange/document_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "calc/step_budget.h"
#include "document/two_port_block.h"

namespace vantorel {

namespace {

using nlohmann::json;

// std::to_chars with no format or precision gives the shortest text that reads back to the same
// double, e.g. 0.1 as "0.1" rather than seventeen digits. NaN and the infinities become the quoted
// strings ReadNumber accepts. Negative zero is spelled -0.0 because to_chars would give "-0",
// which JSON reads as the integer 0.
void AppendNumber(double v, std::string& out) {
    if (std::isnan(v)) {
        out += "\"nan\"";
    } else if (std::isinf(v)) {
        out += v > 0 ? "\"inf\"" : "\"-inf\"";
    } else if (v == 0 && std::signbit(v)) {
        out += "-0.0";
    } else {
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        out.append(buffer, ec == std::errc() ? end : buffer);
    }
}

// At most a short excerpt of text from the input goes into a message: an
// offending string may be megabytes long.
std::string Excerpt(std::string_view text) {
    // Cut at 40 bytes, then back up past UTF-8 continuation bytes (10xxxxxx) so the excerpt ends
    // just before a lead byte. If a two-byte character starts at byte 39, byte 40 is a
    // continuation, so cut becomes 39 and 39 bytes are kept before the "...".
    constexpr size_t kMost = 40;
    if (text.size() <= kMost) return std::string(text);
    size_t cut = kMost;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string Place(size_t line, size_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Finds where the parser gives up, and why, without building anything:
// run only once a parse has failed, for the one-line reason.
class FaultPlace : public nlohmann::json_sax<json> {
  public:
    // Offset the parser reported at the failure; ParseFault clamps it to the text length.
    size_t position = 0;
    // The last token read, possibly huge; only an excerpt of it reaches the message.
    std::string token;
    // The exception's id; 406 marks a number too large for a double and gets its own wording in
    // ParseFault.
    int id = 0;
    // The library's full message, whose bracketed prefix and own place ParseFault strips.
    std::string what;

    // Every value handler accepts and discards, so the second parse stores nothing and only
    // parse_error matters.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Records the first failure and returns false, which stops the parse there.
    bool parse_error(std::size_t at, const std::string& lastToken,
                     const nlohmann::detail::exception& e) override {
        position = at;
        token = lastToken;
        id = e.id;
        what = e.what();
        return false;
    }
};

// "line L, column C: reason" for text the parser refused, with at most an
// excerpt of the offending token.
std::string ParseFault(std::string_view text) {
    // Strict and without comments, as DocumentFromJson parses, so the failure found here is the
    // one that made the first parse throw.
    FaultPlace fault;
    json::sax_parse(text.begin(), text.end(), &fault, json::input_format_t::json, true, false);
    // Clamped so that substr never reaches past the text.
    const size_t at = std::min(fault.position, text.size());
    const std::string_view before = text.substr(0, at);
    const size_t lastBreak = before.rfind('\n');
    // The line is one more than the breaks before the position; the column counts from just after
    // the last break, e.g. a break at offset 5 and a position of 8 give column 2.
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t column = lastBreak == std::string_view::npos ? at : at - lastBreak - 1;
    const std::string place = Place(line, column);
    // A number too large for a double gets a message naming the double's range, with the number
    // cut to an excerpt.
    if (fault.id == 406)
        return place + ": the number " + Excerpt(fault.token) +
               " is beyond the range of a double (about 1.8e308)";
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string reason = fault.what;
    // Drops the library's prefix and its own place, which the place above replaces: in the example
    // everything through "column 2: " goes. Other bracketed messages lose only the bracket tag.
    if (const size_t colon = reason.find(": "); reason.rfind("[json.", 0) == 0 &&
                                                colon != std::string::npos &&
                                                reason.find(" at line ") < colon)
        reason = reason.substr(colon + 2);
    else if (const size_t bracket = reason.find("] "); bracket != std::string::npos)
        reason = reason.substr(bracket + 2);
    // The token quoted after "last read" is swapped for its excerpt, so a megabyte string does not
    // flood the message.
    if (const size_t last = reason.find("; last read: '"); last != std::string::npos)
        reason = reason.substr(0, last) + "; last read: '" + Excerpt(fault.token) + "'";
    return place + ": " + reason;
}

// Integer, unsigned and floating numbers all reach the default.
const char* TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        default:
            return "a number";
    }
}

// Accepts any JSON number (an integer is converted to double) and exactly the three strings
// AppendNumber writes for non-finite values. Matching is case-sensitive, so "Inf" is refused.
bool ReadNumber(const json& j, const std::string& where, double& v, std::string& error) {
    if (j.is_number()) {
        v = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "inf" || s == "-inf" || s == "nan") {
            v = s == "nan"   ? std::numeric_limits<double>::quiet_NaN()
                : s == "inf" ? std::numeric_limits<double>::infinity()
                             : -std::numeric_limits<double>::infinity();
            return true;
        }
        error = where + ": \"" + Excerpt(s) +
                "\" is not a number (only \"inf\", \"-inf\" and \"nan\" are)";
        return false;
    }
    error = where + ": expected a number, found " + TypeName(j);
    return false;
}

// `names` must all be present, `optional` may be; nothing else is taken.
bool CheckMembers(const json& object, const std::string& where,
                  std::initializer_list<const char*> names, std::string& error,
                  std::initializer_list<const char*> optional = {}) {
    // An empty `where` means the root, named "the document" in the message.
    if (!object.is_object()) {
        error = (where.empty() ? std::string("the document") : where) +
                ": expected an object, found " + TypeName(object);
        return false;
    }
    // Required members are checked before unknown ones, so a missing member is reported even when
    // an unknown one is also present.
    for (const char* name : names) {
        if (!object.contains(name)) {
            error = (where.empty() ? std::string() : where + ": ") + "\"" + name + "\" is missing";
            return false;
        }
    }
    // Each key must appear in one of the two lists; the first unknown key met is the one reported,
    // cut to an excerpt.
    for (const auto& item : object.items()) {
        bool known = false;
        for (const char* name : names) known = known || item.key() == name;
        for (const char* name : optional) known = known || item.key() == name;
        if (!known) {
            error = (where.empty() ? std::string() : where + ": ") + "unknown member \"" +
                    Excerpt(item.key()) + "\"";
            return false;
        }
    }
    return true;
}

// The optional cable members of an element; absent ones keep the ideal
// line's values. A cable the document could not hold is refused rather than
// quietly made ideal.
bool ReadCable(const json& e, const std::string& where, Element& element, std::string& error) {
    // Without any of the three members the element's line keeps its values untouched.
    const bool any = e.contains("vf") || e.contains("k1") || e.contains("k2");
    if (!any) return true;
    LineProperties& line = element.line;
    // All present members are read before any range check, and the checks below also cover the
    // values kept for absent members.
    if (e.contains("vf") && !ReadNumber(e["vf"], where + ".vf", line.vf, error)) return false;
    if (e.contains("k1") && !ReadNumber(e["k1"], where + ".k1", line.k1, error)) return false;
    if (e.contains("k2") && !ReadNumber(e["k2"], where + ".k2", line.k2, error)) return false;
    // Written as a negation so that a NaN, which fails every comparison, is refused too.
    if (!(std::isfinite(line.vf) && line.vf > 0 && line.vf <= 1)) {
        error = where + ".vf: the velocity factor must lie above 0 and at most 1";
        return false;
    }
    if (!(std::isfinite(line.k1) && line.k1 >= 0)) {
        error = where + ".k1: the loss constant must be a finite number, 0 or more";
        return false;
    }
    if (!(std::isfinite(line.k2) && line.k2 >= 0)) {
        error = where + ".k2: the loss constant must be a finite number, 0 or more";
        return false;
    }
    const std::optional<TransformationType> kind = element.Kind();
    // Only a line that is not ideal meets the kind check, so cable members whose values leave the
    // line ideal pass on any kind; the writer then omits them.
    if (!line.IsIdeal() && !(kind && IsLineTransformationType(*kind))) {
        error = where + ": \"vf\", \"k1\" and \"k2\" belong to the line kinds (4 to 8) only";
        return false;
    }
    return true;
}

// The optional loss members of a capacitor or inductor; a part without
// them is ideal. Out of range is refused naming the member.
bool ReadPartLoss(const json& e, const std::string& where, Element& element, std::string& error) {
    // Any one of the four members is enough to require a lumped kind, and that is checked before
    // any value is read.
    const bool any =
        e.contains("q") || e.contains("q_mhz") || e.contains("q_law") || e.contains("srf_mhz");
    if (!any) return true;
    const std::optional<TransformationType> kind = element.Kind();
    if (!(kind && IsLumpedTransformationType(*kind))) {
        error = where +
                ": \"q\", \"q_mhz\", \"q_law\" and \"srf_mhz\" belong to the "
                "capacitors and inductors (kinds 0 to 3) only";
        return false;
    }
    PartLoss& loss = element.loss;
    if (e.contains("q")) {
        if (!ReadNumber(e["q"], where + ".q", loss.q, error)) return false;
        if (!(std::isfinite(loss.q) && loss.q > 0)) {
            error = where + ".q: the quality factor must be a finite number above 0";
            return false;
        }
    } else if (e.contains("q_mhz") || e.contains("q_law")) {
        error = where + ": \"" + (e.contains("q_mhz") ? "q_mhz" : "q_law") +
                "\" needs a quality factor \"q\"";
        return false;
    }
    // q_mhz is read before q_law so that the law check below sees it; a qMHz still at 0 there
    // means q_mhz was absent.
    if (e.contains("q_mhz")) {
        if (!ReadNumber(e["q_mhz"], where + ".q_mhz", loss.qMHz, error)) return false;
        if (!(std::isfinite(loss.qMHz) && loss.qMHz > 0)) {
            error = where +
                    ".q_mhz: the frequency of the quality factor must be a finite "
                    "number above 0";
            return false;
        }
    }
    if (e.contains("q_law")) {
        const json& law = e["q_law"];
        if (!law.is_string() ||
            !QLawFromName(law.get_ref<const std::string&>().c_str(), loss.law)) {
            error = where + ".q_law: expected \"constant\", \"sqrt\" or \"linear\"";
            return false;
        }
        // A law other than constant needs the frequency at which q holds, so {"q": 50, "q_law":
        // "sqrt"} without q_mhz is refused.
        if (loss.law != QLaw::kConstant && loss.qMHz == 0) {
            error = where +
                    ".q_mhz: a quality factor that follows frequency needs the "
                    "frequency it holds at";
            return false;
        }
    }
    // The self-resonance does not depend on q, so srf_mhz alone is accepted.
    if (e.contains("srf_mhz")) {
        if (!ReadNumber(e["srf_mhz"], where + ".srf_mhz", loss.srfMHz, error)) return false;
        if (!(std::isfinite(loss.srfMHz) && loss.srfMHz > 0)) {
            error = where + ".srf_mhz: the self-resonant frequency must be a finite number above 0";
            return false;
        }
    }
    return true;
}

// OneValueProblem decides; this only prefixes the element's place and ".value".
bool CheckOneValue(const Element& element, const std::string& where, std::string& error) {
    const std::string problem = OneValueProblem(element);
    if (problem.empty()) return true;
    error = where + ".value: " + problem;
    return false;
}

// q_mhz and q_law are written only together with q, since the reader refuses them without it. A
// qMHz of 0 is left out, matching the reader, which treats 0 as no q_mhz.
void AppendPartLoss(const PartLoss& loss, std::string& out) {
    if (loss.HasQ()) {
        out += ", \"q\": ";
        AppendNumber(loss.q, out);
        if (loss.qMHz != 0) {
            out += ", \"q_mhz\": ";
            AppendNumber(loss.qMHz, out);
        }
        if (loss.law != QLaw::kConstant) {
            out += ", \"q_law\": \"";
            out += QLawName(loss.law);
            out += '"';
        }
    }
    // The self-resonance is written on its own, whether or not q is.
    if (loss.HasSrf()) {
        out += ", \"srf_mhz\": ";
        AppendNumber(loss.srfMHz, out);
    }
}

// A two-port's table: {"source", "reference", "f": [...], "s11": [[re, im],
// ...], "s21", "s12", "s22"}, every array as long as "f".
void AppendTwoPort(const TwoPortTable& t, std::string& out) {
    // The name goes through json::dump for quoting and escaping. The replace handler turns invalid
    // UTF-8 into U+FFFD instead of throwing, so such a name is written altered.
    out += ", \"twoport\": {\"source\": ";
    out += json(t.sourceName).dump(-1, ' ', false, json::error_handler_t::replace);
    out += ", \"reference\": ";
    AppendNumber(t.referenceOhms, out);
    out += ", \"f\": [";
    for (size_t i = 0; i < t.freqs.size(); ++i) {
        if (i > 0) out += ", ";
        AppendNumber(t.freqs[i], out);
    }
    out += ']';
    const char* names[] = {"s11", "s21", "s12", "s22"};
    // The four S arrays follow the order of `names`, and k picks the matching member of each
    // point.
    for (int k = 0; k < 4; ++k) {
        out += ", \"";
        out += names[k];
        out += "\": [";
        for (size_t i = 0; i < t.s.size(); ++i) {
            const SParameters& s = t.s[i];
            const Complex c = k == 0 ? s.s11 : k == 1 ? s.s21 : k == 2 ? s.s12 : s.s22;
            out += i == 0 ? "[" : ", [";
            AppendNumber(c.real(), out);
            out += ", ";
            AppendNumber(c.imag(), out);
            out += ']';
        }
        out += ']';
    }
    out += '}';
}

// The "twoport" member of a kind-12 element, checked as the document file's
// reader checks its block.
bool ReadTwoPort(const json& e, const std::string& where, Element& element, std::string& error) {
    // The kind decides both ways: a "twoport" member on another kind and a two-port without one
    // are both refused.
    if (!element.IsTwoPort()) {
        if (e.contains("twoport")) {
            error = where + ": \"twoport\" belongs to the two-port kind (12) only";
            return false;
        }
        return true;
    }
    if (!e.contains("twoport")) {
        error = where + ": a two-port (kind 12) needs its \"twoport\" table";
        return false;
    }
    const std::string at = where + ".twoport";
    const json& t = e["twoport"];
    // All seven members are required; the table takes no optional ones.
    if (!CheckMembers(t, at, {"source", "reference", "f", "s11", "s21", "s12", "s22"}, error, {}))
        return false;
    TwoPortTable table;
    if (!t["source"].is_string() ||
        t["source"].get_ref<const std::string&>().size() > kMaxTwoPortNameBytes) {
        error = at + ".source: expected the file's name, at most " +
                std::to_string(kMaxTwoPortNameBytes) + " bytes";
        return false;
    }
    table.sourceName = t["source"].get<std::string>();
    if (!ReadNumber(t["reference"], at + ".reference", table.referenceOhms, error)) return false;
    // Negated so that a NaN reference, which fails every comparison, is refused.
    if (!(table.referenceOhms > 0) || !std::isfinite(table.referenceOhms)) {
        error = at + ".reference: the reference resistance must be a positive number";
        return false;
    }
    const json& f = t["f"];
    // Between 1 and kMaxDocumentTwoPortPoints frequencies; an empty table is refused.
    if (!f.is_array() || f.empty() || f.size() > kMaxDocumentTwoPortPoints) {
        error = at + ".f: expected 1 to " + std::to_string(kMaxDocumentTwoPortPoints) +
                " frequencies in MHz";
        return false;
    }
    for (size_t i = 0; i < f.size(); ++i) {
        double v = 0;
        const std::string fi = at + ".f[" + std::to_string(i) + "]";
        if (!ReadNumber(f[i], fi, v, error)) return false;
        // Equal neighbours pass: [1, 1, 2] is accepted, while [2, 1] is refused at f[1].
        if (!std::isfinite(v) || v < 0 || (i > 0 && v < table.freqs.back())) {
            error = fi + ": frequencies must be finite, 0 or more and never decrease";
            return false;
        }
        table.freqs.push_back(v);
    }
    table.s.resize(table.freqs.size());
    const char* names[] = {"s11", "s21", "s12", "s22"};
    for (int k = 0; k < 4; ++k) {
        const std::string sk = at + "." + names[k];
        const json& list = t[names[k]];
        // Each array must hold one entry per frequency, so every row of `s` lines up with `freqs`.
        if (!list.is_array() || list.size() != table.freqs.size()) {
            error = sk + ": expected one [re, im] for each of the " +
                    std::to_string(table.freqs.size()) + " frequencies";
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string si = sk + "[" + std::to_string(i) + "]";
            double re = 0;
            double im = 0;
            if (!list[i].is_array() || list[i].size() != 2) {
                error = si + ": expected [re, im]";
                return false;
            }
            if (!ReadNumber(list[i][0], si + "[0]", re, error) ||
                !ReadNumber(list[i][1], si + "[1]", im, error))
                return false;
            // ReadNumber lets "inf" and "nan" through, so S values are refused here when not
            // finite.
            if (!std::isfinite(re) || !std::isfinite(im)) {
                error = si + ": S must be finite";
                return false;
            }
            SParameters& s = table.s[i];
            (k == 0 ? s.s11 : k == 1 ? s.s21 : k == 2 ? s.s12 : s.s22) = {re, im};
        }
    }
    // The table is stored as a shared const object only once complete; copies of the element share
    // it.
    element.twoPort = std::make_shared<const TwoPortTable>(std::move(table));
    return true;
}

}  // namespace

std::string DocumentToJson(const DocumentFileData& data) {
    std::string out = "{\n  \"z0\": ";
    AppendNumber(data.z0, out);
    out += ",\n  \"swr\": ";
    AppendNumber(data.swrCircle, out);
    out += ",\n  \"loads\": [";
    for (size_t i = 0; i < data.loads.size(); ++i) {
        out += i == 0 ? "\n    [" : ",\n    [";
        AppendNumber(data.loads.freqs[i], out);
        out += ", ";
        AppendNumber(data.loads.resistances[i], out);
        out += ", ";
        AppendNumber(data.loads.reactances[i], out);
        out += ']';
    }
    // A non-empty list closes on a line of its own, while an empty one reads "[]".
    out += data.loads.size() == 0 ? "],\n  \"chain\": [" : "\n  ],\n  \"chain\": [";
    for (size_t i = 0; i < data.chain.size(); ++i) {
        const Element& e = data.chain[i];
        out += i == 0 ? "\n    {\"kind\": " : ",\n    {\"kind\": ";
        out += std::to_string(e.type);
        out += ", \"value\": ";
        AppendNumber(e.value, out);
        // The resistors and the transformer have one value; a second one
        // only when a file brought it.
        const std::optional<TransformationType> kind = e.Kind();
        // value2 is written for two-value kinds, for unknown kinds, and for one-value kinds whose
        // value2 is nonzero or negative zero. signbit catches -0.0, which compares equal to 0, so
        // it too reads back bit for bit.
        if (!(kind && IsOneValueTransformationType(*kind)) || e.value2 != 0 ||
            std::signbit(e.value2)) {
            out += ", \"value2\": ";
            AppendNumber(e.value2, out);
        }
        // An ideal line (and every other kind) is written as before.
        if (!e.line.IsIdeal()) {
            out += ", \"vf\": ";
            AppendNumber(e.line.vf, out);
            out += ", \"k1\": ";
            AppendNumber(e.line.k1, out);
            out += ", \"k2\": ";
            AppendNumber(e.line.k2, out);
        }
        AppendPartLoss(e.loss, out);
        // The table is written only when the element is a two-port and holds one.
        if (e.IsTwoPort() && e.twoPort) AppendTwoPort(*e.twoPort, out);
        out += '}';
    }
    out += data.chain.empty() ? "]" : "\n  ]";
    // A document without markers is written as before.
    if (!data.markers.empty()) {
        out += ",\n  \"markers\": [";
        for (size_t i = 0; i < data.markers.size(); ++i) {
            if (i > 0) out += ", ";
            AppendNumber(data.markers[i], out);
        }
        out += ']';
    }
    out += "\n}\n";
    return out;
}

bool DocumentFromJson(std::string_view text, DocumentFileData& data, std::string& error) {
    // The parser takes a NUL byte for the end of the text and would
    // quietly ignore what follows.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string_view before = text.substr(0, nul);
        const size_t lastBreak = before.rfind('\n');
        error = Place(1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n')),
                      nul - (lastBreak == std::string_view::npos ? 0 : lastBreak + 1) + 1) +
                ": a NUL byte cannot stand in JSON text";
        return false;
    }
    json root;
    try {
        // Strict, throwing and without comments, so a comment is a syntax error.
        root = json::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const json::exception&) {
        // Syntax and numbers beyond a double alike: the place and the reason.
        error = ParseFault(text);
        return false;
    }
    if (!CheckMembers(root, "", {"z0", "swr", "loads", "chain"}, error, {"markers"})) return false;
    // Everything is read into `out`, so `data` is left as it was by any refusal.
    DocumentFileData out;
    if (!ReadNumber(root["z0"], "z0", out.z0, error)) return false;
    if (!ReadNumber(root["swr"], "swr", out.swrCircle, error)) return false;

    const json& loads = root["loads"];
    if (!loads.is_array()) {
        error = std::string("loads: expected an array, found ") + TypeName(loads);
        return false;
    }
    // Loads take any numbers, the non-finite strings included; only their shape and type are
    // checked.
    for (size_t i = 0; i < loads.size(); ++i) {
        const std::string where = "loads[" + std::to_string(i) + "]";
        const json& load = loads[i];
        if (!load.is_array() || load.size() != 3) {
            error = where + ": expected [freq_mhz, r_ohm, x_ohm], found " +
                    (load.is_array() ? "an array of " + std::to_string(load.size())
                                     : std::string(TypeName(load)));
            return false;
        }
        double v[3] = {};
        for (size_t k = 0; k < 3; ++k) {
            if (!ReadNumber(load[k], where + "[" + std::to_string(k) + "]", v[k], error))
                return false;
        }
        out.loads.freqs.push_back(v[0]);
        out.loads.resistances.push_back(v[1]);
        out.loads.reactances.push_back(v[2]);
    }

    const json& chain = root["chain"];
    if (!chain.is_array()) {
        error = std::string("chain: expected an array, found ") + TypeName(chain);
        return false;
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        const std::string where = "chain[" + std::to_string(i) + "]";
        const json& e = chain[i];
        if (!CheckMembers(
                e, where, {"kind", "value"}, error,
                {"value2", "vf", "k1", "k2", "q", "q_mhz", "q_law", "srf_mhz", "twoport"}))
            return false;
        // 18446744073709551615 is stored unsigned, and read as long long it would become -1,
        // inside the range; hence the unsigned test comes first. A float such as 3.0 is not an
        // integer and is refused.
        const json& kind = e["kind"];
        // A number above the 64-bit signed range is stored unsigned: read
        // as signed it would wrap into the range.
        if (!kind.is_number_integer() ||
            (kind.is_number_unsigned() &&
             kind.get<uint64_t>() > uint64_t{std::numeric_limits<int16_t>::max()}) ||
            kind.get<long long>() < std::numeric_limits<int16_t>::min() ||
            kind.get<long long>() > std::numeric_limits<int16_t>::max()) {
            error = where + ".kind: expected a whole number from -32768 to 32767";
            return false;
        }
        Element element;
        // The check above keeps the value within 16 bits, so the conversion to int loses nothing.
        element.type = static_cast<int>(kind.get<long long>());
        if (!ReadNumber(e["value"], where + ".value", element.value, error)) return false;
        // value2 may be left out only for a known one-value kind; an unknown kind number still
        // needs it.
        const std::optional<TransformationType> known = element.Kind();
        if (e.contains("value2")) {
            if (!ReadNumber(e["value2"], where + ".value2", element.value2, error)) return false;
        } else if (!(known && IsOneValueTransformationType(*known))) {
            error = where + ": \"value2\" is missing";
            return false;
        }
        // value and value2 are set before CheckOneValue, and type before the cable, loss and
        // two-port readers, which all decide by kind.
        if (!CheckOneValue(element, where, error)) return false;
        if (!ReadCable(e, where, element, error)) return false;
        if (!ReadPartLoss(e, where, element, error)) return false;
        if (!ReadTwoPort(e, where, element, error)) return false;
        out.chain.push_back(element);
    }
    if (root.contains("markers")) {
        const json& markers = root["markers"];
        // "markers" is optional; when present it holds at most kMaxMarkers entries, each checked
        // by IsMarkerFrequency.
        if (!markers.is_array() || markers.size() > kMaxMarkers) {
            error = "markers: expected an array of at most " + std::to_string(kMaxMarkers) +
                    " frequencies in MHz";
            return false;
        }
        for (size_t i = 0; i < markers.size(); ++i) {
            const std::string where = "markers[" + std::to_string(i) + "]";
            double f = 0;
            if (!ReadNumber(markers[i], where, f, error)) return false;
            if (!IsMarkerFrequency(f)) {
                error = where + ": a marker's frequency must be finite and above 0";
                return false;
            }
            out.markers.push_back(f);
        }
    }
    // The checks that look at the whole chain run only after every element has passed its own
    // checks.
    if (std::string problem = TwoPortsStorableProblem(out.chain); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    // A file holding this document would be refused when read.
    if (std::string problem = StepBudgetProblem(out.loads.size(), out.chain.size());
        !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    // Only now is the caller's data replaced.
    data = std::move(out);
    return true;
}

// The resistors' resistance and the transformer's ratio: the arithmetic
// would take anything, a part cannot.
std::string OneValueProblem(const Element& element) {
    // Unknown kinds and two-value kinds have nothing to check here.
    const std::optional<TransformationType> kind = element.Kind();
    if (!kind || !IsOneValueTransformationType(*kind)) return {};
    // The transformer's ratio must be strictly above 0, while a resistance of 0 is allowed; NaN
    // and the infinities fail isfinite in both.
    if (*kind == TransformationType::kIdealTransformer)
        return std::isfinite(element.value) && element.value > 0
                   ? std::string()
                   : "the impedance ratio must be a finite number above 0";
    return std::isfinite(element.value) && element.value >= 0
               ? std::string()
               : "the resistance must be a finite number, 0 or more";
}

}  // namespace vantorel
