#include "qpainter_adapter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include "chart/placement.h"

namespace vantorel {

QImagePicture::QImagePicture(int width, int height, double pixelRatio)
    : width_(width), height_(height), pixelRatio_(pixelRatio) {
    if (width > 0 && height > 0) {
        image_ = QImage(qRound(width * pixelRatio), qRound(height * pixelRatio),
                        QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(pixelRatio);
    }
}

QSizeF QPainterAdapter::LogicalSize(const QPaintDevice& device) {
    if (const auto* image = dynamic_cast<const QImage*>(&device)) {
        return image->deviceIndependentSize();
    }
    if (const auto* pixmap = dynamic_cast<const QPixmap*>(&device)) {
        return pixmap->deviceIndependentSize();
    }
    return QSizeF(device.width(), device.height());
}

QPainterAdapter::QPainterAdapter(QPainter& painter, double width, double height)
    : p_(&painter), width_(width), height_(height) {
    if (p_->device() != nullptr) pictureScale_ = p_->device()->devicePixelRatioF();
    Init();
}

QPainterAdapter::QPainterAdapter(QPainter& painter) : QPainterAdapter(painter, 0, 0) {
    if (p_->device() != nullptr) {
        const QSizeF size = LogicalSize(*p_->device());
        width_ = size.width();
        height_ = size.height();
    }
}

QPainterAdapter::QPainterAdapter(std::unique_ptr<QPainter> painter, double width, double height,
                                 double scale)
    : own_(std::move(painter)),
      p_(own_.get()),
      width_(width),
      height_(height),
      pictureScale_(scale) {
    Init();
}

QPainterAdapter::~QPainterAdapter() {
    if (own_ && own_->isActive()) own_->end();
}

void QPainterAdapter::Init() {
    if (!p_->isActive()) {
        p_ = nullptr;
        return;
    }
    p_->setRenderHint(QPainter::Antialiasing, true);
    p_->setRenderHint(QPainter::TextAntialiasing, true);
    p_->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void QPainterAdapter::UseStroke() {
    if (mode_ == Mode::Stroke) return;
    QPen pen(color_, penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p_->setPen(pen);
    p_->setBrush(Qt::NoBrush);
    mode_ = Mode::Stroke;
}

void QPainterAdapter::UseFill() {
    if (mode_ == Mode::Fill) return;
    p_->setPen(Qt::NoPen);
    p_->setBrush(color_);
    mode_ = Mode::Fill;
}

void QPainterAdapter::SetColor(Rgb color) {
    const QColor c(color.r, color.g, color.b);
    if (c == color_) return;
    color_ = c;
    mode_ = Mode::Unset;
}

void QPainterAdapter::SetPenSize(double width, double /*height*/) {
    // Qt pens are round: the width stands for both (every pen change in the
    // chart sets both to the same value).
    if (width == penWidth_) return;
    penWidth_ = width;
    if (mode_ == Mode::Stroke) mode_ = Mode::Unset;
}

void QPainterAdapter::FillRect(double left, double top, double width, double height) {
    if (p_ == nullptr || !Placeable(left, top, width, height)) return;
    p_->fillRect(QRectF(left, top, width, height), color_);
}

void QPainterAdapter::DrawOval(double left, double top, double width, double height) {
    if (p_ == nullptr || !Placeable(left, top, width, height)) return;
    UseStroke();
    p_->drawEllipse(QRectF(left, top, width, height));
}

void QPainterAdapter::FillOval(double left, double top, double width, double height) {
    if (p_ == nullptr || !Placeable(left, top, width, height)) return;
    UseFill();
    p_->drawEllipse(QRectF(left, top, width, height));
}

void QPainterAdapter::DrawLine(double x1, double y1, double x2, double y2) {
    if (p_ == nullptr || !Placeable(x1, y1, x2, y2)) return;
    UseStroke();
    p_->drawLine(QLineF(x1, y1, x2, y2));
}

void QPainterAdapter::DrawPolyline(const PointD* points, size_t count) {
    if (p_ == nullptr) return;
    UseStroke();
    ForEachPlaceableRun(points, count, [this](const PointD* run, size_t n) {
        buffer_.resize(n);
        for (size_t i = 0; i < n; ++i) buffer_[i] = QPointF(run[i].x, run[i].y);
        p_->drawPolyline(buffer_.data(), static_cast<int>(n));
    });
}

void QPainterAdapter::DrawText(std::string_view text, double x, double baselineY) {
    if (p_ == nullptr || !Placeable(x) || !Placeable(baselineY)) return;
    UseStroke();
    p_->drawText(QPointF(x, baselineY),
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double QPainterAdapter::TextHeight() const {
    if (p_ == nullptr) return 0;
    return QFontMetricsF(p_->font(), p_->device()).height();
}

std::unique_ptr<Picture> QPainterAdapter::CreatePicture(int width, int height) {
    return std::make_unique<QImagePicture>(width, height, pictureScale_);
}

std::unique_ptr<Painter> QPainterAdapter::PictureContext(Picture& picture) {
    auto& image = static_cast<QImagePicture&>(picture);
    auto painter = std::make_unique<QPainter>();
    if (!image.Image().isNull()) painter->begin(&image.Image());
    return std::unique_ptr<Painter>(
        new QPainterAdapter(std::move(painter), image.Width(), image.Height(), pictureScale_));
}

void QPainterAdapter::DrawPicture(const Picture& picture, double x, double y) {
    const auto* image = dynamic_cast<const QImagePicture*>(&picture);
    if (p_ == nullptr || image == nullptr || image->Image().isNull() || !Placeable(x) ||
        !Placeable(y)) {
        return;
    }
    p_->drawImage(QPointF(x, y), image->Image());
}

bool QPainterAdapter::AcceptsPicture(const Picture& picture) const {
    const auto* image = dynamic_cast<const QImagePicture*>(&picture);
    return image != nullptr && image->PixelRatio() == pictureScale_;
}

}  // namespace vantorel
