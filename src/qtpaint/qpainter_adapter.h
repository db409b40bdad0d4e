#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "chart/painter.h"
#include "chart/placement.h"

class QPainter;
class QPaintDevice;

namespace vantorel {

// A chart picture on the Qt side: an image built at a device pixel ratio so
// that it stays crisp when drawn onto a high-density surface of that ratio.
class QImagePicture : public Picture {
  public:
    QImagePicture(int width, int height, double pixelRatio);
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    double PixelRatio() const { return pixelRatio_; }

  private:
    int width_;
    int height_;
    double pixelRatio_;
    QImage image_;
};

// The chart's painter over a QPainter: window paints, printing, the
// clipboard picture and PNG files all draw through it. Antialiased; on
// pixel surfaces whole coordinates are the centres of pixels. Lines,
// ovals and text that cannot be placed (non-finite or absurd coordinates)
// are skipped; a polyline is broken at such points.
class QPainterAdapter : public Painter {
  public:
    // `width` x `height` is the surface in the painter's logical units.
    QPainterAdapter(QPainter& painter, double width, double height);
    // The logical size of the painter's device.
    explicit QPainterAdapter(QPainter& painter);
    ~QPainterAdapter() override;

    QPainterAdapter(const QPainterAdapter&) = delete;
    QPainterAdapter& operator=(const QPainterAdapter&) = delete;

    // Device pixels per logical unit of the pictures this painter creates;
    // defaults to the target device's pixel ratio.
    void SetPictureScale(double scale) { pictureScale_ = scale; }
    double PictureScale() const { return pictureScale_; }

    // Logical size of a paint device (images and pixmaps report physical
    // pixels, widgets and printers logical units).
    static QSizeF LogicalSize(const QPaintDevice& device);

    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void SetColor(Rgb color) override;
    void SetPenSize(double width, double height) override;
    void FillRect(double left, double top, double width, double height) override;
    void DrawOval(double left, double top, double width, double height) override;
    void FillOval(double left, double top, double width, double height) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPolyline(const PointD* points, size_t count) override;
    void DrawPolylines(const PointD* points, const size_t* counts, size_t polylines) override;
    double CurveTolerance() const override;
    void DrawText(std::string_view text, double x, double baselineY) override;
    void Flush() override;
    void SetTextSize(double pixels) override;
    double TextHeight() const override;
    double TextWidth(std::string_view text) const override;
    std::unique_ptr<Picture> CreatePicture(int width, int height) override;
    std::unique_ptr<Painter> PictureContext(Picture& picture) override;
    void DrawPicture(const Picture& picture, double x, double y) override;
    bool DrawPictureScaled(const Picture& picture, double scale, double dx, double dy) override;
    bool AcceptsPicture(const Picture& picture) const override;

  private:
    // A painter that owns its QPainter (a picture's context); `painter` may
    // be inactive when the picture is empty, and then nothing is drawn.
    QPainterAdapter(std::unique_ptr<QPainter> painter, double width, double height, double scale);
    void Init();
    void UseStroke();
    void UseFill();
    // Draws the labels held back.
    void FlushText();
    // Device pixels per unit (the larger axis of the device transform).
    double DeviceScale() const;
    // How close (in units) a polyline's vertex may come to the last one
    // kept before it is left out.
    double MergeTolerance() const;
    // The surface widened by `margin` (logical units), or everywhere when
    // the surface size is unknown.
    VisibleArea Area(double margin) const;

    std::unique_ptr<QPainter> own_;
    QPainter* p_;
    double width_;
    double height_;
    double pictureScale_ = 1;
    QColor color_{Qt::black};
    double penWidth_ = 1;
    // Added to the coordinates of lines and ovals (see Init).
    double shift_ = 0;
    enum class Mode { Unset, Stroke, Fill };
    Mode mode_ = Mode::Unset;
    std::vector<QPointF> buffer_;
    std::vector<PointD> joined_;

  public:
    class GlyphTable;

  private:
    // The glyph table of the painter's font, looked up at the first label.
    // Shared, so that it outlives a font change made by another painter.
    std::shared_ptr<GlyphTable> glyphs_;
    QFont glyphFont_;
    // The painter's font before any SetTextSize, which 0 returns to.
    std::optional<QFont> ownFont_;
    QList<quint32> runIndexes_;
    QList<QPointF> runPositions_;
    // Dot sprites held for copying in device pixels: where and what.
    std::vector<std::pair<QPoint, QImage>> heldDots_;
};

}  // namespace vantorel
