#include "render_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "chart/smith_chart.h"
#include "chart/svg_painter.h"
#include "chart_image.h"
#include "cli_commands.h"
#include "document/document.h"
#include "document/document_file.h"
#include "io/atomic_file.h"

namespace vantorel {

namespace {

constexpr int kMaxSide = 10000;

struct RenderOptions {
    std::string input;
    std::string output;
    int width = 444;
    int height = 444;
    std::optional<int> step;
    bool previous = false;
    bool admittance = false;
    bool help = false;
};

enum class Format { Png, Svg };

// A whole number made of digits only, within [min, max].

// Fills `o`, or returns the usage problem.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, RenderOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "-o" || a == "--output") {
            auto v = value();
            if (!v) return a + " needs a file name";
            o.output = *v;
        } else if (a == "--size") {
            auto v = value();
            if (!v) return "--size needs WIDTHxHEIGHT";
            const size_t x = v->find_first_of("xX");
            std::optional<int> w, h;
            if (x != std::string::npos) {
                w = ReadWholeNumber(std::string_view(*v).substr(0, x), 1, kMaxSide);
                h = ReadWholeNumber(std::string_view(*v).substr(x + 1), 1, kMaxSide);
            }
            if (!w || !h) {
                return "--size '" + *v + "' is not WIDTHxHEIGHT with sides from 1 to " +
                       std::to_string(kMaxSide);
            }
            o.width = *w;
            o.height = *h;
        } else if (a == "--step") {
            auto v = value();
            if (!v) return "--step needs a step number";
            o.step = ReadWholeNumber(*v, 0, 32767);
            if (!o.step) return "--step '" + *v + "' is not a step number";
        } else if (a == "--previous") {
            o.previous = true;
        } else if (a == "--admittance") {
            o.admittance = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option '" + a + "'";
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            return "more than one input file ('" + o.input + "', '" + a + "')";
        }
    }
    if (o.help) return std::nullopt;
    if (o.input.empty()) return std::string("no document file given");
    if (o.output.empty()) return std::string("no output file given (-o OUT.png or OUT.svg)");
    return std::nullopt;
}

std::optional<Format> FormatOf(const std::string& path) {
    std::string lower;
    std::transform(path.begin(), path.end(), std::back_inserter(lower),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto endsWith = [&](std::string_view suffix) {
        return lower.size() > suffix.size() &&
               lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(".png")) return Format::Png;
    if (endsWith(".svg")) return Format::Svg;
    return std::nullopt;
}

// The picture replaces the output as documents are saved: a failed write
// (a full disk) leaves the former picture as it was. The name is used as
// given, byte for byte, whatever its encoding.
int WriteOutput(const std::string& path, std::string_view bytes, std::ostream& err) {
    std::string error;
    if (ReplaceFileContents(path, bytes, error)) return kExitOk;
    err << "vantorel-cli render: " << path << ": cannot write the file: " << error << "\n";
    return kExitUnreadable;
}

// Text labels need a QGuiApplication (fonts); a command-line run has none
// and may have no display, so one is made on the offscreen platform unless
// the caller chose a platform.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "vantorel-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

void IgnoreQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

const char* RenderCommandUsage() {
    return "usage: vantorel-cli render FILE -o OUT.png|OUT.svg [--size WxH] [--step K]\n"
           "                           [--previous] [--admittance]\n"
           "Draws the Smith chart of the document FILE ('-' reads standard input) as the\n"
           "document window shows it: the grid, the step in red, the SWR circle.\n"
           "  -o, --output OUT  PNG or SVG file to write, chosen by its extension\n"
           "  --size WxH        picture size in pixels (default 444x444, sides 1-10000)\n"
           "  --step K          step to draw: 0 the loads, K after the K-th element\n"
           "                    (default the last)\n"
           "  --previous        also draw the step before it, in blue\n"
           "  --admittance      draw an admittance chart\n"
           "Exit status: 0 done, 1 usage error, 2 unreadable document or unwritable output.\n";
}

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RenderOptions o;
    if (auto problem = ParseArgs(args, o)) {
        err << "vantorel-cli render: " << *problem << " (see vantorel-cli render --help)\n";
        return kExitUsage;
    }
    if (o.help) {
        out << RenderCommandUsage();
        return kExitOk;
    }
    const std::optional<Format> format = FormatOf(o.output);
    if (!format) {
        err << "vantorel-cli render: " << o.output << ": the output must end in .png or .svg\n";
        return kExitUsage;
    }

    const std::optional<Document> opened =
        OpenCliDocument(o.input, std::cin, err, "vantorel-cli render");
    if (!opened) return kExitUnreadable;
    const Document& doc = *opened;

    const int last = doc.ElementCount();
    const int step = o.step.value_or(last);
    if (step > last) {
        err << "vantorel-cli render: " << o.input << ": step " << step
            << " is beyond the last step, " << last << "\n";
        return kExitUsage;
    }

    SmithChart chart;
    chart.selectedSet = step;
    chart.displayPreviousStep = o.previous;
    chart.chartType = o.admittance ? 1 : 0;
    chart.swrCircle = doc.SwrCircle();

    if (*format == Format::Svg) {
        SvgPainter svg(o.width, o.height);
        chart.MakeImage(svg, doc.Store());
        return WriteOutput(o.output, svg.Document(), err);
    }

    // The platform's start-up notes (a missing runtime directory and the
    // like) are no business of this command's output while it runs its own
    // application object.
    const bool ownApplication = QCoreApplication::instance() == nullptr;
    const QtMessageHandler previousHandler =
        ownApplication ? qInstallMessageHandler(IgnoreQtMessage) : nullptr;
    std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    const QImage image = RenderChartImage(chart, doc.Store(), o.width, o.height);
    QByteArray png;
    QBuffer buffer(&png);
    const bool encoded =
        !image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
    app.reset();
    if (ownApplication) qInstallMessageHandler(previousHandler);
    if (!encoded) {
        err << "vantorel-cli render: " << o.output << ": cannot encode the picture\n";
        return kExitUnreadable;
    }
    return WriteOutput(o.output, std::string_view(png.constData(), static_cast<size_t>(png.size())),
                       err);
}

}  // namespace vantorel
