/*
 * Records painter calls as PaintOp entries instead of drawing. Add stamps each op with the colour
 * and pen in force, and the setters change that state before adding, so their ops carry the new
 * state. Ops go to a given sink or to the painter's own vector; a RecordedPicture's ops vector is
 * the sink of the child painter from PictureContext. Segments and OfKind are static queries over
 * any recorded list.
 */
#include "chart/recording_painter.h"

namespace vantorel {

// Without a sink the painter records into own_; a given sink must outlive the painter.
RecordingPainter::RecordingPainter(double width, double height, std::vector<PaintOp>* sink)
    : width_(width), height_(height), ops_(sink != nullptr ? sink : &own_) {}

// The reference points into the vector, which the next emplace_back may move, so each caller fills
// its op before adding another.
PaintOp& RecordingPainter::Add(PaintOp::Kind kind) {
    PaintOp& op = ops_->emplace_back();
    op.kind = kind;
    op.color = color_;
    op.penWidth = penWidth_;
    op.penHeight = penHeight_;
    return op;
}

void RecordingPainter::SetColor(Rgb color) {
    color_ = color;
    // color_ is set first, so this op's colour is the new one.
    Add(PaintOp::Kind::SetColor);
}

void RecordingPainter::SetPenSize(double width, double height) {
    penWidth_ = width;
    penHeight_ = height;
    PaintOp& op = Add(PaintOp::Kind::SetPenSize);
    op.a = width;
    op.b = height;
}

void RecordingPainter::FillRect(double left, double top, double width, double height) {
    PaintOp& op = Add(PaintOp::Kind::FillRect);
    op.a = left, op.b = top, op.c = width, op.d = height;
}

void RecordingPainter::DrawOval(double left, double top, double width, double height) {
    PaintOp& op = Add(PaintOp::Kind::DrawOval);
    op.a = left, op.b = top, op.c = width, op.d = height;
}

void RecordingPainter::FillOval(double left, double top, double width, double height) {
    PaintOp& op = Add(PaintOp::Kind::FillOval);
    op.a = left, op.b = top, op.c = width, op.d = height;
}

void RecordingPainter::DrawLine(double x1, double y1, double x2, double y2) {
    PaintOp& op = Add(PaintOp::Kind::DrawLine);
    op.a = x1, op.b = y1, op.c = x2, op.d = y2;
}

void RecordingPainter::DrawPolyline(const PointD* points, size_t count) {
    PaintOp& op = Add(PaintOp::Kind::DrawPolyline);
    op.points.assign(points, points + count);
}

void RecordingPainter::DrawText(std::string_view text, double x, double baselineY) {
    PaintOp& op = Add(PaintOp::Kind::DrawText);
    op.text = std::string(text);
    op.a = x, op.b = baselineY;
    // The line height in force is stored with the text, since SetTextSize records no op.
    op.c = TextHeight();
}

void RecordingPainter::SetTextSize(double pixels) {
    // Zero, negative or NaN sizes fall back to 12.
    textSize_ = pixels > 0 ? pixels : kDefaultTextHeight;
}

std::unique_ptr<Picture> RecordingPainter::CreatePicture(int width, int height) {
    ++picturesCreated_;
    return std::make_unique<RecordedPicture>(width, height);
}

std::unique_ptr<Painter> RecordingPainter::PictureContext(Picture& picture) {
    // Only pictures from a recording painter's CreatePicture can be cast; AcceptsPicture is the
    // check. The child painter starts with default colour, pen and text size.
    auto& recorded = static_cast<RecordedPicture&>(picture);
    return std::make_unique<RecordingPainter>(recorded.Width(), recorded.Height(), &recorded.ops);
}

void RecordingPainter::DrawPicture(const Picture& picture, double x, double y) {
    PaintOp& op = Add(PaintOp::Kind::DrawPicture);
    // A picture of another kind is recorded with a null picture pointer and its place kept.
    op.picture = dynamic_cast<const RecordedPicture*>(&picture);
    op.a = x, op.b = y;
}

bool RecordingPainter::AcceptsPicture(const Picture& picture) const {
    return dynamic_cast<const RecordedPicture*>(&picture) != nullptr;
}

std::vector<PaintSegment> RecordingPainter::Segments(const std::vector<PaintOp>& ops) {
    std::vector<PaintSegment> segments;
    for (const PaintOp& op : ops) {
        if (op.kind == PaintOp::Kind::DrawLine) {
            segments.push_back({{op.a, op.b}, {op.c, op.d}, op.color, op.penWidth});
        } else if (op.kind == PaintOp::Kind::DrawPolyline) {
            // n points give n - 1 segments, each with the op's colour and pen width; fewer than
            // two give none.
            for (size_t i = 1; i < op.points.size(); ++i) {
                segments.push_back({op.points[i - 1], op.points[i], op.color, op.penWidth});
            }
        }
    }
    return segments;
}

std::vector<const PaintOp*> RecordingPainter::OfKind(const std::vector<PaintOp>& ops,
                                                     PaintOp::Kind kind) {
    std::vector<const PaintOp*> found;
    for (const PaintOp& op : ops) {
        // The pointers stay valid only while `ops` is not changed.
        if (op.kind == kind) found.push_back(&op);
    }
    return found;
}

}  // namespace vantorel
