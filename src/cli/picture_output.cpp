/*
 * Supplies the steps every drawing command shares: reading the picture options, checking the
 * output name and the step, and writing the drawn picture to a file. DrawPictureFile ties them
 * together. It picks the format from the output's extension, refuses an output that names the
 * input, opens the document and checks the step against the element count. It then hands the
 * caller's drawing callback to WritePicture. SVG is drawn straight into an SvgPainter. PNG is
 * painted on a QImage inside WithOffscreenGui, which makes a temporary QGuiApplication and
 * silences Qt's messages when the process has none. Both formats end in WriteBytes, which replaces
 * the file through ReplaceFileContents.
 */
#include "picture_output.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>

#include "chart/svg_painter.h"
#include "cli_support.h"
#include "document/document.h"
#include "io/atomic_file.h"
#include "qpainter_adapter.h"

namespace vantorel {

namespace {

// The name is used as given, byte for byte, whatever its encoding.
std::optional<std::string> WriteBytes(const std::string& path, std::string_view bytes) {
    // Returns none on success and the error text otherwise, which is the optional-problem form
    // that WritePicture passes on.
    std::string error;
    if (ReplaceFileContents(path, bytes, error)) return std::nullopt;
    return "cannot write the file: " + error;
}

// Text needs a QGuiApplication (fonts); a command-line run has none and may
// have no display, so one is made on the offscreen platform unless the
// caller chose a platform.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
    // When an application object already exists, nothing is made, and the null pointer returned
    // leaves the caller's application alone.
    if (QCoreApplication::instance() != nullptr) return nullptr;
    // Runs only when the variable is unset, so a platform set in the environment wins over
    // offscreen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // These are static because the application object is given references to argc and argv, and
    // they must outlive it.
    static int argc = 1;
    static char name[] = "vantorel-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Drops every Qt message. It is installed only while this code owns the application object.
void IgnoreQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

void WithOffscreenGui(const std::function<void()>& work) {
    // The platform's start-up notes (a missing runtime directory and the
    // like) are no business of the command's output while it runs its own
    // application object.
    const bool ownApplication = QCoreApplication::instance() == nullptr;
    // The handler goes in before the application is created, so the platform's start-up messages
    // are caught too. When the process already has an application, nothing is installed and
    // nothing is restored.
    const QtMessageHandler previousHandler =
        ownApplication ? qInstallMessageHandler(IgnoreQtMessage) : nullptr;
    std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    work();
    // The application is destroyed before the old handler returns, so its shutdown messages stay
    // quiet as well.
    app.reset();
    if (ownApplication) qInstallMessageHandler(previousHandler);
}

// The suffix is compared on a lowercased copy, so "OUT.PNG" and "out.Svg" are both recognised.
std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
    std::string lower;
    std::transform(path.begin(), path.end(), std::back_inserter(lower),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto endsWith = [&](std::string_view suffix) {
        // The comparison is strict, so a bare ".png" (4 characters against a 4-character suffix)
        // gets no format: a name is needed before the extension.
        return lower.size() > suffix.size() &&
               lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(".png")) return PictureFormat::Png;
    if (endsWith(".svg")) return PictureFormat::Svg;
    return std::nullopt;
}

// The text is split at the first 'x' or 'X'. For example, "800x400" gives 800 by 400, or 320000
// pixels. "5000x5000" passes the side limit but gives 25,000,000 pixels, over the 24,000,000 cap,
// so it yields none.
std::optional<PictureSize> ReadPictureSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<int> w = ReadWholeNumber(text.substr(0, x), 1, kMaxPictureSide);
    const std::optional<int> h = ReadWholeNumber(text.substr(x + 1), 1, kMaxPictureSide);
    if (!w || !h || static_cast<long long>(*w) * *h > kMaxPicturePixels) return std::nullopt;
    return PictureSize{*w, *h};
}

std::optional<std::string> WritePicture(const std::string& path, PictureFormat format,
                                        PictureSize size,
                                        const std::function<void(Painter&)>& draw) {
    // SVG needs no Qt at all, so no offscreen application is made for it.
    if (format == PictureFormat::Svg) {
        SvgPainter svg(size.width, size.height);
        draw(svg);
        return WriteBytes(path, svg.Document());
    }
    QByteArray png;
    bool encoded = false;
    WithOffscreenGui([&] {
        QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
        // A null image, for example after a failed allocation, leaves `encoded` false. The caller
        // then reports that the picture cannot be encoded.
        if (image.isNull()) return;
        image.fill(Qt::white);
        {
            // The painter and adapter sit in their own scope so that painting has ended before the
            // image is saved.
            QPainter painter(&image);
            QPainterAdapter adapter(painter, size.width, size.height);
            draw(adapter);
        }
        QBuffer buffer(&png);
        encoded = buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
    });
    // A null image and a failed PNG encoding both end in this one message.
    if (!encoded) return std::string("cannot encode the picture");
    return WriteBytes(path, std::string_view(png.constData(), static_cast<size_t>(png.size())));
}

// Returning true means the current word was consumed, even when its value was bad, so the caller's
// loop moves on. False leaves the word for the caller's other options.
bool TakePictureArg(CliArgs& args, PictureArgs& o) {
    std::string value;
    if (args.Value("-o", o.output) || args.Value("--output", o.output) ||
        args.Flag("--previous", o.previous))
        return true;
    if (args.Value("--size", value)) {
        const std::optional<PictureSize> size = ReadPictureSize(value);
        // Fails only when no problem is recorded yet, so an earlier one, such as a missing value,
        // is the one reported. With the constants shown, the message reads "at most 24 million
        // pixels".
        if (!size && !args.Problem()) {
            args.Fail("--size '" + value + "' is not WIDTHxHEIGHT with sides from 1 to " +
                      std::to_string(kMaxPictureSide) + " and at most " +
                      std::to_string(kMaxPicturePixels / 1'000'000) + " million pixels");
        }
        // On a bad value `o.size` keeps the default the command set before parsing.
        if (size) o.size = *size;
        return true;
    }
    if (args.Value("--step", value)) {
        // A bad value leaves `o.step` empty, and the check below turns that into a usage error.
        o.step = ReadWholeNumber(value, 0, 32767);
        if (!o.step && !args.Problem()) args.Fail("--step '" + value + "' is not a step number");
        return true;
    }
    return false;
}

std::optional<std::string> MissingPictureArg(const PictureArgs& o) {
    // The input is checked before the output, so when both are missing the input's message is the
    // one given.
    if (o.input.empty()) return std::string("no document file given");
    if (o.output.empty()) return std::string("no output file given (-o OUT.png or OUT.svg)");
    return std::nullopt;
}

int DrawPictureFile(const PictureArgs& o, std::string_view command, std::istream& in,
                    std::ostream& err,
                    const std::function<void(Painter&, const Document&, int step)>& draw) {
    const std::optional<PictureFormat> format = PictureFormatOf(o.output);
    if (!format) {
        err << command << ": " << o.output << ": the output must end in .png or .svg\n";
        return kExitUsage;
    }
    if (const std::optional<std::string> same = OutputIsInput(o.input, o.output)) {
        err << command << ": " << *same << "\n";
        return kExitUsage;
    }
    const std::optional<Document> opened = OpenCliDocument(o.input, in, err, command);
    if (!opened) return kExitUnreadable;
    const Document& doc = *opened;

    // Steps run from 0 (the loads) to ElementCount. For example, with 3 elements the default step
    // is 3 and --step 4 is refused with a usage exit.
    const int last = doc.ElementCount();
    const int step = o.step.value_or(last);
    if (step > last) {
        err << command << ": " << o.input << ": step " << step << " is beyond the last step, "
            << last << "\n";
        return kExitUsage;
    }
    if (const std::optional<std::string> problem =
            WritePicture(o.output, *format, o.size, [&](Painter& g) { draw(g, doc, step); })) {
        err << command << ": " << o.output << ": " << *problem << "\n";
        // A failed write shares its exit status with an unreadable document.
        return kExitUnreadable;
    }
    return kExitOk;
}

}  // namespace vantorel
