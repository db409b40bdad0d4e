#pragma once

#include <memory>
#include <string>

#include "chart/painter.h"

namespace vantorel {

// A picture of an SVG painter: the markup drawn into it.
class SvgPicture : public Picture {
  public:
    SvgPicture(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::string body;

  private:
    int width_;
    int height_;
};

// Writes what is drawn as a standalone SVG 1.1 document, without any
// toolkit: the command-line renderer's vector output. Primitives that cannot
// be placed are left out; a polyline is broken at such points.
class SvgPainter : public Painter {
  public:
    static constexpr double kFontSize = 12;

    SvgPainter(double width, double height);

    // The complete document of everything drawn so far.
    std::string Document() const;

    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void SetColor(Rgb color) override { color_ = color; }
    void SetPenSize(double width, double /*height*/) override { penWidth_ = width; }
    void FillRect(double left, double top, double width, double height) override;
    void DrawOval(double left, double top, double width, double height) override;
    void FillOval(double left, double top, double width, double height) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPolyline(const PointD* points, size_t count) override;
    void DrawText(std::string_view text, double x, double baselineY) override;
    void SetTextSize(double pixels) override { fontSize_ = pixels > 0 ? pixels : kFontSize; }
    double TextHeight() const override { return fontSize_ * 1.25; }
    std::unique_ptr<Picture> CreatePicture(int width, int height) override;
    std::unique_ptr<Painter> PictureContext(Picture& picture) override;
    void DrawPicture(const Picture& picture, double x, double y) override;
    bool AcceptsPicture(const Picture& picture) const override;

  private:
    SvgPainter(double width, double height, std::string* sink, std::shared_ptr<int> ids);
    void Ellipse(double left, double top, double width, double height, bool fill);
    void AppendStroke();

    double width_;
    double height_;
    Rgb color_;
    double penWidth_ = 1;
    double fontSize_ = kFontSize;
    std::string own_;
    std::string* out_;
    // Shared by a painter and its picture contexts so clip ids stay unique.
    std::shared_ptr<int> nextId_;
};

}  // namespace vantorel
