/*
 * Turns drawing calls into SVG markup appended to a string, and wraps that string in a document
 * header when asked. Each primitive appends one element that carries the current colour, pen width
 * or font size. Primitives whose coordinates fail Placeable are dropped. A picture is an
 * SvgPicture whose body is written by a child painter that shares the parent's id counter, and
 * DrawPicture pastes that body into a clipped, translated group. Document can be called at any
 * time and wraps whatever has been appended so far.
 */
#include "chart/svg_painter.h"

#include <charconv>
#include <cmath>

#include "chart/placement.h"

namespace vantorel {

namespace {

// Coordinates to a thousandth of a unit, without trailing zeros; the C
// locale always.
void AppendNumber(std::string& out, double v) {
    // Fixed notation at three decimals. A value whose fixed text outgrows the buffer (1e100 needs
    // over 100 characters) fails the conversion and is written as 0.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    if (ec != std::errc()) {
        out += '0';
        return;
    }
    // Strips the fraction's zeros and then a bare point, so 12.500 becomes 12.5 and 100.000
    // becomes 100; the point stops the stripping before it reaches integer zeros.
    char* last = end;
    while (last > buf && last[-1] == '0') --last;
    if (last > buf && last[-1] == '.') --last;
    std::string_view text(buf, static_cast<size_t>(last - buf));
    // A small negative value such as -0.0004 rounds to -0.000 and would otherwise be left as -0.
    if (text == "-0" || text.empty()) text = "0";
    out += text;
}

void AppendColor(std::string& out, Rgb c) {
    // Each channel becomes two lowercase hex digits, so {255, 0, 0} becomes #ff0000.
    static constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    for (uint8_t v : {c.r, c.g, c.b}) {
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
}

void AppendAttribute(std::string& out, const char* name, double v) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, v);
    out += '"';
}

// Bytes of 0x80 and above pass through unchanged, so UTF-8 text keeps its characters; newlines are
// dropped like the other control bytes.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // XML 1.0 admits no other control characters.
                if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;
        }
    }
}

}  // namespace

// A top-level painter writes into its own buffer and starts a fresh id counter.
SvgPainter::SvgPainter(double width, double height)
    : width_(width), height_(height), out_(&own_), nextId_(std::make_shared<int>(0)) {}

// A picture context writes straight into the picture's body and shares its parent's counter.
SvgPainter::SvgPainter(double width, double height, std::string* sink, std::shared_ptr<int> ids)
    : width_(width), height_(height), out_(sink), nextId_(std::move(ids)) {}

std::string SvgPainter::Document() const {
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    // A size that is not placeable or not positive is written as 0.
    const double w = Placeable(width_) && width_ > 0 ? width_ : 0;
    const double h = Placeable(height_) && height_ > 0 ? height_ : 0;
    AppendAttribute(doc, "width", w);
    AppendAttribute(doc, "height", h);
    doc += " viewBox=\"0 0 ";
    AppendNumber(doc, w);
    doc += ' ';
    AppendNumber(doc, h);
    doc += "\">\n";
    doc += *out_;
    doc += "</svg>\n";
    return doc;
}

// The attributes for outlined shapes: no fill, and strokes drawn with round caps and joins.
void SvgPainter::AppendStroke() {
    std::string& out = *out_;
    out += " fill=\"none\" stroke=\"";
    AppendColor(out, color_);
    out += '"';
    AppendAttribute(out, "stroke-width", penWidth_);
    out += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}

void SvgPainter::FillRect(double left, double top, double width, double height) {
    // An empty or inverted rectangle emits nothing.
    if (!Placeable(left, top, width, height) || width <= 0 || height <= 0) return;
    std::string& out = *out_;
    out += "<rect";
    AppendAttribute(out, "x", left);
    AppendAttribute(out, "y", top);
    AppendAttribute(out, "width", width);
    AppendAttribute(out, "height", height);
    out += " fill=\"";
    AppendColor(out, color_);
    out += "\"/>\n";
}

void SvgPainter::Ellipse(double left, double top, double width, double height, bool fill) {
    if (!Placeable(left, top, width, height)) return;
    std::string& out = *out_;
    out += "<ellipse";
    // A negative width or height still gives a proper ellipse: left 10 with width -4 gives cx 8
    // and rx 2.
    AppendAttribute(out, "cx", left + width / 2);
    AppendAttribute(out, "cy", top + height / 2);
    AppendAttribute(out, "rx", std::fabs(width / 2));
    AppendAttribute(out, "ry", std::fabs(height / 2));
    if (fill) {
        out += " fill=\"";
        AppendColor(out, color_);
        out += '"';
    } else {
        AppendStroke();
    }
    out += "/>\n";
}

void SvgPainter::DrawOval(double left, double top, double width, double height) {
    Ellipse(left, top, width, height, false);
}

void SvgPainter::FillOval(double left, double top, double width, double height) {
    Ellipse(left, top, width, height, true);
}

void SvgPainter::DrawLine(double x1, double y1, double x2, double y2) {
    if (!Placeable(x1, y1, x2, y2)) return;
    std::string& out = *out_;
    out += "<line";
    AppendAttribute(out, "x1", x1);
    AppendAttribute(out, "y1", y1);
    AppendAttribute(out, "x2", x2);
    AppendAttribute(out, "y2", y2);
    AppendStroke();
    out += "/>\n";
}

void SvgPainter::DrawPolyline(const PointD* points, size_t count) {
    // Each placeable run becomes its own polyline element, with its points written as
    // space-separated x,y pairs.
    ForEachPlaceableRun(points, count, [this](const PointD* run, size_t n) {
        std::string& out = *out_;
        out += "<polyline";
        AppendStroke();
        out += " points=\"";
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) out += ' ';
            AppendNumber(out, run[i].x);
            out += ',';
            AppendNumber(out, run[i].y);
        }
        out += "\"/>\n";
    });
}

void SvgPainter::DrawText(std::string_view text, double x, double baselineY) {
    if (!Placeable(x) || !Placeable(baselineY)) return;
    std::string& out = *out_;
    out += "<text";
    AppendAttribute(out, "x", x);
    AppendAttribute(out, "y", baselineY);
    out += " fill=\"";
    AppendColor(out, color_);
    out += "\" font-family=\"sans-serif\"";
    AppendAttribute(out, "font-size", fontSize_);
    out += '>';
    AppendEscaped(out, text);
    out += "</text>\n";
}

// The new picture has an empty body; markup reaches it only through PictureContext.
std::unique_ptr<Picture> SvgPainter::CreatePicture(int width, int height) {
    return std::make_unique<SvgPicture>(width, height);
}

std::unique_ptr<Painter> SvgPainter::PictureContext(Picture& picture) {
    // The picture must be an SvgPicture, which AcceptsPicture tells. The context starts with the
    // default colour, pen and font rather than this painter's.
    auto& svg = static_cast<SvgPicture&>(picture);
    return std::unique_ptr<Painter>(new SvgPainter(svg.Width(), svg.Height(), &svg.body, nextId_));
}

void SvgPainter::DrawPicture(const Picture& picture, double x, double y) {
    const auto* svg = dynamic_cast<const SvgPicture*>(&picture);
    // A picture from another kind of painter is silently skipped.
    if (svg == nullptr || !Placeable(x) || !Placeable(y)) return;
    // The picture is clipped to its own size, as a bitmap would be; the clip
    // rectangle is in the group's translated coordinates.
    const int id = ++*nextId_;
    std::string& out = *out_;
    out += "<clipPath id=\"picture" + std::to_string(id) + "\"><rect";
    AppendAttribute(out, "width", svg->Width() > 0 ? svg->Width() : 0);
    AppendAttribute(out, "height", svg->Height() > 0 ? svg->Height() : 0);
    out += "/></clipPath>\n<g clip-path=\"url(#picture" + std::to_string(id) + ")\"";
    // The transform is left out when the picture sits at the origin.
    if (x != 0 || y != 0) {
        out += " transform=\"translate(";
        AppendNumber(out, x);
        out += ' ';
        AppendNumber(out, y);
        out += ")\"";
    }
    out += ">\n";
    out += svg->body;
    out += "</g>\n";
}

// Lets callers check beforehand whether DrawPicture will draw this picture or skip it.
bool SvgPainter::AcceptsPicture(const Picture& picture) const {
    return dynamic_cast<const SvgPicture*>(&picture) != nullptr;
}

}  // namespace vantorel
