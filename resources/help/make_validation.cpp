// Writes the manual's "Validation" appendix at build time: every check of the
// reference tables the core tests use (textbook matching examples, closed
// forms of lines and cables, the Touchstone fixtures), computed again here
// with the program's own code, and round trips of the example documents.
// The appendix replaces the marker "<!-- validation -->" of the manual.
//
// usage: vantorel_make_validation manual.html out.html LOADFILES EXAMPLE.json...
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"
#include "exchange/document_json.h"
#include "exchange/load_file.h"
#include "exchange/touchstone_reader.h"
#include "exchange/touchstone_writer.h"
#include "reference_cases.h"

namespace {

using namespace vantorel;

// Prints `digits` significant digits with %g, writes infinities as ∞ signs and NaN as a dash, so
// open, short and undefined readings still print. For example, 0.00012345678 prints as
// "0.000123457" at 6 digits, and 1.5e-13 prints as "1.5e-13" at 2.
std::string Number(double v, int digits = 6) {
    if (std::isinf(v)) return v > 0 ? "&infin;" : "-&infin;";
    if (std::isnan(v)) return "&ndash;";
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// Takes the sign out of the imaginary part, so 200 - 100j prints as "200 − j100" rather than "+
// j-100". An imaginary part of -0 is not below zero and prints as "+ j0".
std::string ComplexText(std::complex<double> z) {
    const double x = z.imag();
    return Number(z.real()) + (x < 0 ? " &minus; j" : " + j") + Number(std::fabs(x));
}

// Only the three characters that would break table markup are replaced. Quotes pass through
// unchanged, because every escaped text lands in cell content and never inside an attribute.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Reads the whole file in binary mode, so line ends and byte-order marks reach the parsers
// unchanged. It returns false only when the file cannot be opened.
bool ReadAll(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The cell that ends each table row; DIFFERS is the word to look for when the build fails.
const char* Verdict(bool ok) {
    return ok ? "<td style=\"color:#060\">agrees</td>"
              : "<td style=\"color:#a00\"><b>DIFFERS</b></td>";
}

// Counts what disagrees, so the build fails where the manual would claim
// more than the program does.
int failures = 0;

// For each textbook example, the program proposes networks and the one the example names is
// picked. Every printed figure is recomputed from that network and must lie within the book's
// rounding. A missing network counts as one failure for the whole example.
void MatchingSection(std::ostream& out) {
    out << "<h3>A. Matching: textbook examples</h3>\n"
           "<p>Each worked example is given to the matching tools as the book states it. The "
           "figures are those the book prints, with the rounding the book uses as the "
           "tolerance; the program's figure is computed from the network it proposes.</p>\n";
    for (const reference::MatchExample& ex : reference::kMatchExamples) {
        out << "<p><b>" << Escape(ex.source) << "</b>: " << Escape(ex.what) << "</p>\n";
        const Synthesis s = reference::Propose(ex);
        const Network* n = reference::ChosenNetwork(ex, s);
        out << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
               "<tr><th>Figure</th><th>Book</th><th>Vantorel</th><th>Difference</th>"
               "<th>Within</th><th></th></tr>\n";
        if (n == nullptr) {
            ++failures;
            out << "<tr><td colspan=\"6\">no such network proposed</td></tr>\n</table>\n";
            continue;
        }
        for (int i = 0; i < ex.figureCount; ++i) {
            const reference::BookFigure& f = ex.figures[i];
            const double v = reference::FigureOf(f, *n, ex.z0, ex.fMHz, {ex.loadR, ex.loadX});
            // A book figure of 38.99 with tolerance 0.005 accepts anything from 38.985 to 38.995.
            const bool ok = std::fabs(v - f.book) <= f.tolerance;
            failures += ok ? 0 : 1;
            out << "<tr><td>" << Escape(f.name) << "</td><td>" << Number(f.book) << "</td><td>"
                << Number(v) << "</td><td>" << Number(v - f.book, 2) << "</td><td>&plusmn;"
                << Number(f.tolerance) << "</td>" << Verdict(ok) << "</tr>\n";
        }
        out << "</table>\n";
    }
    // This figure and caption are fixed text for a picture beside the manual; nothing here
    // computes them or counts them as checks.
    out << "<p><img src=\"figures/pozar-5-1.png\" width=\"300\"></p>\n"
           "<p><i>Pozar's Example 5.1 as a document: the 200 &minus; j100 ohm load on 100 "
           "ohms at 450, 500 and 550 MHz after the first solution's 0.923 pF in shunt (blue) "
           "and then 38.99 nH in series (red): at 500 MHz the match lands in the "
           "centre.</i></p>\n";
}

void LineSection(std::ostream& out) {
    out << "<h3>B. Lines and cables: closed forms</h3>\n"
           "<p>One line or stub on one load, evaluated by the document as the window does, "
           "against the general line equation Z<sub>in</sub> = Z<sub>c</sub> (Z<sub>L</sub> + "
           "Z<sub>c</sub> tanh &gamma;l) / (Z<sub>c</sub> + Z<sub>L</sub> tanh &gamma;l), with "
           "&gamma;l from the cable's loss (8.686 dB per neper) and velocity factor, written "
           "independently of the program; a stub in shunt adds 1 / (Z<sub>c</sub> coth "
           "&gamma;l) when open, 1 / (Z<sub>c</sub> tanh &gamma;l) when shorted. Where a shorter "
           "closed form exists (a quarter wave inverts the load, a half wave repeats it) it is "
           "checked too.</p>\n"
           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
           "<tr><th>Case</th><th>Closed form (ohms)</th><th>Vantorel (ohms)</th>"
           "<th>Relative difference</th><th></th></tr>\n";
    // Each case is a one-point document on 50 ohms with a single element added. The value after
    // that element is scaled back to ohms by the same 50 ohms.
    for (const reference::LineCase& c : reference::kLineCases) {
        Document doc;
        doc.SetCharacteristicImpedance(50);
        std::vector<double> f{c.fMHz}, r{c.loadR}, x{c.loadX};
        doc.UpdatePoints(f, r, x);
        doc.UpdateTransformation(-1, Element{c.kind, c.lineZ, c.lengthM, c.cable});
        // Step 0 is the load as given, so step 1 is the load seen through the one element.
        const std::complex<double> got(doc.Store().Resistances(1)[0] * 50,
                                       doc.Store().Reactances(1)[0] * 50);
        const std::complex<double> want =
            c.hasExact ? std::complex<double>(c.exactR, c.exactX) : reference::GeneralLineInput(c);
        const double general = std::abs(got - reference::GeneralLineInput(c));
        // The +1 in the denominator keeps a near-zero result, such as a shorted quarter wave, from
        // inflating the ratio. With want = 0 and got = 1e-10, the difference is 1e-10, not
        // infinity.
        const double difference = std::abs(got - want) / (std::abs(want) + 1);
        // Both checks must pass, each within 1e-9 relative: the shorter closed form where the case
        // has one, and the general line equation in every case.
        const bool ok = difference <= 1e-9 && general <= 1e-9 * (std::abs(want) + 1);
        failures += ok ? 0 : 1;
        out << "<tr><td>" << Escape(c.what) << "</td><td>" << ComplexText(want) << "</td><td>"
            << ComplexText(got) << "</td><td>" << Number(difference, 2) << "</td>" << Verdict(ok)
            << "</tr>\n";
    }
    out << "</table>\n";
}

void TouchstoneSection(std::ostream& out, const std::string& folder) {
    out << "<h3>C. Touchstone and column files</h3>\n"
           "<p>Each file shows one reading rule of the Touchstone standard (versions 1.x and "
           "2.0: units, S, Z and Y data, MA, DB and RI formats, the reference resistance, "
           "comments, line ends, byte-order marks) or of column text. The expected impedances "
           "are the closed forms Z = R (1 + S) / (1 &minus; S), Z = R z and Z = R / y (1.x), Z "
           "and 1 / Y as given (2.0).</p>\n"
           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
           "<tr><th>File</th><th>Points</th><th>Reference</th><th>First point, closed form</th>"
           "<th>Largest relative difference</th><th></th></tr>\n";
    for (const reference::FixtureCase& c : reference::kFixtures) {
        // Goes through ReadLoadFile with default column options, the same reader the program's
        // import uses, so the file type is decided exactly as for a user.
        const ImportResult read = ReadLoadFile(folder + "/" + c.file, ColumnOptions{});
        double worst = 0;
        // The point count must match, and the reference resistance must match exactly, not within
        // a tolerance.
        bool ok = read.ok && read.data.loads.size() == c.loads.size() &&
                  read.data.referenceOhms == c.reference;
        for (size_t i = 0; ok && i < c.loads.size(); ++i) {
            const double got[3] = {read.data.loads.freqs[i], read.data.loads.resistances[i],
                                   read.data.loads.reactances[i]};
            const double want[3] = {c.loads[i].fMHz, c.loads[i].r, c.loads[i].x};
            for (int k = 0; k < 3; ++k) {
                // An expected infinity cannot enter a relative difference, because inf - inf is
                // NaN, so it must be matched exactly.
                if (std::isinf(want[k])) {
                    ok = ok && got[k] == want[k];
                    continue;
                }
                // Values below 1 in size are compared absolutely: against an expected 0.001, a
                // reading of 0.0010000000001 counts as a difference of 1e-13.
                worst = std::max(worst,
                                 std::fabs(got[k] - want[k]) / std::max(1.0, std::fabs(want[k])));
            }
        }
        ok = ok && worst <= 1e-12;
        failures += ok ? 0 : 1;
        out << "<tr><td><tt>" << Escape(c.file) << "</tt></td><td>" << c.loads.size() << "</td><td>"
            << (c.reference > 0 ? Number(c.reference) + " ohms" : "none") << "</td><td>"
            << Number(c.loads[0].fMHz) << " MHz: " << ComplexText({c.loads[0].r, c.loads[0].x})
            << "</td><td>" << Number(worst, 2) << "</td>" << Verdict(ok) << "</tr>\n";
    }
    out << "</table>\n";
}

void RoundTripSection(std::ostream& out, const std::vector<std::string>& examples) {
    out << "<h3>D. Round trips</h3>\n"
           "<p>The example documents of this guide, each written and read back: the document "
           "file (written again, byte for byte), its JSON text (<tt>dump</tt> and "
           "<tt>build</tt>), and the last step exported as Touchstone and imported again.</p>\n"
           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
           "<tr><th>Document</th><th>Document file</th><th>JSON</th>"
           "<th>Touchstone export and import</th><th></th></tr>\n";
    // Each example is checked three ways: document file bytes, JSON text, and a Touchstone export
    // of its last step.
    for (const std::string& path : examples) {
        std::string json, error;
        DocumentFileData data;
        // When the path has no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole
        // path is the name.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (!ReadAll(path, json) || !DocumentFromJson(json, data, error)) {
            ++failures;
            out << "<tr><td>" << Escape(name)
                << "</td><td colspan=\"4\">unreadable: " << Escape(error) << "</td></tr>\n";
            continue;
        }
        std::string bytes, again;
        // The file must survive being written, parsed and written again byte for byte. Because of
        // &&, the lambda only runs when the first write succeeded.
        const bool fileOk = SerializeDocument(data, bytes).ok() && [&] {
            const ReadResult read = ParseDocument(bytes);
            return read.ok() && SerializeDocument(read.data, again).ok() && again == bytes;
        }();
        DocumentFileData fromJson;
        std::string again2;
        // The JSON copy is judged by the file bytes it writes, compared with the original's. So a
        // JSON round trip that loses anything the file format carries shows as a difference.
        const bool jsonOk = DocumentFromJson(DocumentToJson(data), fromJson, error) &&
                            SerializeDocument(fromJson, again2).ok() && again2 == bytes;

        Document doc;
        // The document is opened as the window opens it. Step ElementCount() is the load seen
        // through every element of the chain.
        doc.LoadFromFile(data.z0, data.swrCircle, data.loads, data.chain);
        const int step = doc.ElementCount();
        std::string text;
        double worst = 0;
        // The store holds values scaled by z0, so the export uses z0 as its reference. The
        // imported ohms are then compared with the store's values times z0.
        bool touchOk = TouchstoneText(doc.Store(), step, data.z0, "round trip", text, error);
        if (touchOk) {
            const ImportResult read = ParseTouchstone(text);
            touchOk = read.ok && read.data.loads.size() == doc.Store().PointCount();
            for (size_t i = 0; touchOk && i < read.data.loads.size(); ++i) {
                const std::complex<double> want(doc.Store().Resistances(step)[i] * data.z0,
                                                doc.Store().Reactances(step)[i] * data.z0);
                const std::complex<double> got(read.data.loads.resistances[i],
                                               read.data.loads.reactances[i]);
                // This uses the same +1 relative measure as the line cases, with a tighter limit
                // of 1e-12 below.
                worst = std::max(worst, std::abs(got - want) / (std::abs(want) + 1));
            }
            touchOk = touchOk && worst <= 1e-12;
        }
        const bool ok = fileOk && jsonOk && touchOk;
        failures += ok ? 0 : 1;
        out << "<tr><td>" << Escape(name) << " (" << data.loads.size() << " loads, "
            << data.chain.size() << " elements)</td><td>"
            << (fileOk ? std::to_string(bytes.size()) + " bytes, identical" : "differs")
            << "</td><td>" << (jsonOk ? "identical bytes" : "differs") << "</td><td>"
            << (touchOk ? "step " + std::to_string(step) + ", largest relative difference " +
                              Number(worst, 2)
                        : "differs")
            << "</td>" << Verdict(ok) << "</tr>\n";
    }
    out << "</table>\n";
}

}  // namespace

// argv[3] is the folder of the Touchstone and column fixtures, and any later arguments are example
// JSON documents. The exit code is 1 for usage, 2 for a file problem and 3 when any check differs.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s manual.html out.html LOADFILES [EXAMPLE.json...]\n",
                     argv[0]);
        return 1;
    }
    std::string manual;
    if (!ReadAll(argv[1], manual)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string marker = "<!-- validation -->";
    const size_t at = manual.find(marker);
    if (at == std::string::npos) {
        std::fprintf(stderr, "%s has no %s\n", argv[1], marker.c_str());
        return 2;
    }
    std::ostringstream appendix;
    appendix << "<h2>Appendix: Validation</h2>\n"
                "<p>Vantorel is checked against truths that do not come from its own code: "
                "worked examples of textbooks, closed forms of lines and cables, the files that "
                "show each rule of the Touchstone standard, and round trips through every file "
                "it writes. This appendix was computed when this copy of the program was built, "
                "from the same tables its automated tests check, so it states what this build "
                "does.</p>\n";
    MatchingSection(appendix);
    LineSection(appendix);
    TouchstoneSection(appendix, argv[3]);
    RoundTripSection(appendix, std::vector<std::string>(argv + 4, argv + argc));
    // When any check differs, out.html is not written at all, so the build stops instead of
    // shipping a manual that claims agreement.
    if (failures > 0) {
        std::fprintf(stderr, "%d validation checks differ; see the appendix\n", failures);
        return 3;
    }
    // Only the first occurrence of the marker is replaced.
    manual.replace(at, marker.size(), appendix.str());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << manual;
    // After writing, the stream's state shows whether the open and the write both succeeded; a
    // failure returns 2.
    return out ? 0 : 2;
}
