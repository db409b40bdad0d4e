#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chart/painter.h"

namespace vantorel {

class RecordedPicture;

// One primitive as a recording painter received it, with the colour and pen
// in force when it was drawn.
struct PaintOp {
    enum class Kind {
        SetColor,
        SetPenSize,
        FillRect,
        DrawOval,
        FillOval,
        DrawLine,
        DrawPolyline,
        DrawText,
        DrawPicture,
    };
    Kind kind = Kind::SetColor;
    Rgb color;
    double penWidth = 1;
    double penHeight = 1;
    // Rectangles: left, top, width, height. Lines: x1, y1, x2, y2. Text and
    // pictures: x, y in a and b; text also its line height in c. Colours and pens: the new state.
    double a = 0, b = 0, c = 0, d = 0;
    std::vector<PointD> points;                // DrawPolyline
    std::string text;                          // DrawText
    const RecordedPicture* picture = nullptr;  // DrawPicture
};

// A straight line drawn by DrawLine or as one piece of a polyline.
struct PaintSegment {
    PointD from, to;
    Rgb color;
    double penWidth = 1;
};

// A picture made by a recording painter: the primitives drawn into it.
class RecordedPicture : public Picture {
  public:
    RecordedPicture(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::vector<PaintOp> ops;

  private:
    int width_;
    int height_;
};

// Records every primitive instead of drawing it, so tests and benchmarks can
// check what the chart draws and in which order. Nothing is filtered: a
// non-finite coordinate is recorded as it came.
class RecordingPainter : public Painter {
  public:
    RecordingPainter(double width, double height, std::vector<PaintOp>* sink = nullptr);

    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void SetColor(Rgb color) override;
    void SetPenSize(double width, double height) override;
    void FillRect(double left, double top, double width, double height) override;
    void DrawOval(double left, double top, double width, double height) override;
    void FillOval(double left, double top, double width, double height) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPolyline(const PointD* points, size_t count) override;
    void DrawText(std::string_view text, double x, double baselineY) override;
    // Text is as high as its pixel size, 12 until SetTextSize changes it.
    static constexpr double kDefaultTextHeight = 12;
    void SetTextSize(double pixels) override;
    double TextHeight() const override { return textSize_; }
    std::unique_ptr<Picture> CreatePicture(int width, int height) override;
    std::unique_ptr<Painter> PictureContext(Picture& picture) override;
    void DrawPicture(const Picture& picture, double x, double y) override;
    bool AcceptsPicture(const Picture& picture) const override;

    const std::vector<PaintOp>& Ops() const { return *ops_; }
    void Clear() { ops_->clear(); }
    int PicturesCreated() const { return picturesCreated_; }

    // Every straight line in `ops`, with DrawPolyline calls expanded into
    // their segments, in drawing order.
    static std::vector<PaintSegment> Segments(const std::vector<PaintOp>& ops);
    // The ops of one kind.
    static std::vector<const PaintOp*> OfKind(const std::vector<PaintOp>& ops, PaintOp::Kind kind);

  private:
    PaintOp& Add(PaintOp::Kind kind);

    double width_;
    double height_;
    Rgb color_;
    double penWidth_ = 1;
    double penHeight_ = 1;
    double textSize_ = kDefaultTextHeight;
    int picturesCreated_ = 0;
    std::vector<PaintOp> own_;
    std::vector<PaintOp>* ops_;
};

}  // namespace vantorel
