#include "qpainter_adapter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "chart/placement.h"

namespace vantorel {

namespace {

// Vertices of a polyline closer than this to the previous one (in device
// pixels, on both axes) are not handed to the stroker.
constexpr double kMergeDevicePixels = 0.1;

// Small filled ovals (the chart's data points) drawn as cached sprites: an
// antialiased oval is rendered once per colour, size and sub-pixel offset
// (in sixteenths of a pixel) and then only copied. A path fill per point
// costs several microseconds; a 7 x 7 copy a fraction of that.
class DotSprites {
  public:
    static constexpr int kSubpixel = 16;
    static constexpr double kMaxSide = 32;

    // Draws the oval (device coordinates) if it is small enough; false when
    // the caller must draw it itself.
    bool Draw(QPainter& p, double dx, double dy, QRectF device, const QColor& color) {
        QPoint at;
        const QImage* sprite = Find(device, color, at);
        if (sprite == nullptr) return false;
        p.drawImage(QPointF(at.x() - dx, at.y() - dy), *sprite);
        return true;
    }

    // The sprite of the oval (device coordinates) and the device pixel of
    // its top-left corner; null when the oval is too large for a sprite.
    const QImage* Find(QRectF device, const QColor& color, QPoint& at) {
        Sprite* sprite = FindSprite(device, color, at);
        return sprite != nullptr ? &sprite->image : nullptr;
    }

  private:
    struct Sprite {
        QImage image;
    };

    Sprite* FindSprite(QRectF device, const QColor& color, QPoint& at) {
        if (device.width() <= 0 || device.height() <= 0 || device.width() > kMaxSide ||
            device.height() > kMaxSide) {
            return nullptr;
        }
        double ix = std::floor(device.left());
        double iy = std::floor(device.top());
        long qx = std::lround((device.left() - ix) * kSubpixel);
        long qy = std::lround((device.top() - iy) * kSubpixel);
        if (qx == kSubpixel) ix += 1, qx = 0;
        if (qy == kSubpixel) iy += 1, qy = 0;
        const long w = std::lround(device.width() * kSubpixel);
        const long h = std::lround(device.height() * kSubpixel);
        const uint64_t key = (static_cast<uint64_t>(color.rgb() & 0xffffff) << 28) |
                             (static_cast<uint64_t>(qx) << 24) | (static_cast<uint64_t>(qy) << 20) |
                             (static_cast<uint64_t>(w) << 10) | static_cast<uint64_t>(h);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            if (cache_.size() >= 4096) cache_.clear();
            const QRectF local(
                static_cast<double>(qx) / kSubpixel, static_cast<double>(qy) / kSubpixel,
                static_cast<double>(w) / kSubpixel, static_cast<double>(h) / kSubpixel);
            QImage sprite(static_cast<int>(std::ceil(local.right())) + 1,
                          static_cast<int>(std::ceil(local.bottom())) + 1,
                          QImage::Format_ARGB32_Premultiplied);
            sprite.fill(Qt::transparent);
            QPainter sp(&sprite);
            sp.setRenderHint(QPainter::Antialiasing, true);
            sp.setPen(Qt::NoPen);
            sp.setBrush(color);
            sp.drawEllipse(local);
            sp.end();
            it = cache_.emplace(key, Sprite{std::move(sprite)}).first;
        }
        at = QPoint(static_cast<int>(ix), static_cast<int>(iy));
        return &it->second;
    }

    std::unordered_map<uint64_t, Sprite> cache_;
};

DotSprites& Sprites() {
    // Painting happens on the GUI thread; one cache per thread keeps any
    // other thread that paints images safe too.
    thread_local DotSprites sprites;
    return sprites;
}

}  // namespace

// The labels are short numbers: their glyphs are looked up once per font,
// skipping the text layout and shaping that a QPainter::drawText call does
// every time, and each run of labels is drawn as one glyph run.
class QPainterAdapter::GlyphTable {
  public:
    explicit GlyphTable(const QFont& font) : raw_(QRawFont::fromFont(font)) {
        if (!raw_.isValid()) return;
        QString chars;
        for (char c = kFirst; c <= kLast; ++c) chars += QLatin1Char(c);
        const QList<quint32> glyphs = raw_.glyphIndexesForString(chars);
        if (glyphs.size() != chars.size()) return;
        const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
        if (advances.size() != glyphs.size()) return;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            glyph_[i] = glyphs[i];
            advance_[i] = advances[i].x();
            bounds_[i] = raw_.boundingRect(glyphs[i]);
        }
        valid_ = true;
    }

    // Whether every character of `text` has a glyph here; otherwise the
    // caller draws the text the ordinary way.
    bool Covers(std::string_view text) const {
        if (!valid_) return false;
        for (char c : text) {
            if (c < kFirst || c > kLast || (glyph_[c - kFirst] == 0 && c != ' ')) return false;
        }
        return true;
    }

    // The glyphs' outlines relative to the text origin (covered text only).
    QRectF InkBounds(std::string_view text) const {
        // The union of the glyphs' rectangles, kept as edges: a QRectF
        // union per glyph costs a fair part of a dense sweep's labels.
        double left = 0, top = 0, right = 0, bottom = 0;
        bool any = false;
        double x = 0;
        for (char c : text) {
            const QRectF& b = bounds_[c - kFirst];
            if (!b.isEmpty()) {
                const double l = b.left() + x, r = b.right() + x;
                if (!any) {
                    left = l, top = b.top(), right = r, bottom = b.bottom();
                    any = true;
                } else {
                    left = std::min(left, l), top = std::min(top, b.top());
                    right = std::max(right, r), bottom = std::max(bottom, b.bottom());
                }
            }
            x += advance_[c - kFirst];
        }
        return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
    }

    // Adds covered text at `origin` to a run being gathered: glyph indexes
    // and their absolute positions.
    void Append(std::string_view text, QPointF origin, QList<quint32>& indexes,
                QList<QPointF>& positions) const {
        double x = 0;
        for (char c : text) {
            indexes.append(glyph_[c - kFirst]);
            positions.append(QPointF(origin.x() + x, origin.y()));
            x += advance_[c - kFirst];
        }
    }

    // Draws a gathered run in the painter's current pen.
    void DrawRun(QPainter& p, const QList<quint32>& indexes,
                 const QList<QPointF>& positions) const {
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(0, 0), run);
    }

  private:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';
    QRawFont raw_;
    bool valid_ = false;
    quint32 glyph_[kLast - kFirst + 1] = {};
    double advance_[kLast - kFirst + 1] = {};
    QRectF bounds_[kLast - kFirst + 1];
};

namespace {

// The glyph tables of the last few fonts used on this thread: paints follow
// each other with the same fonts (the labels', the grid values'), so the
// lookups outlive one paint.
std::shared_ptr<QPainterAdapter::GlyphTable> GlyphTableFor(const QFont& font, int dpi) {
    constexpr size_t kFonts = 4;
    using Entry = std::pair<QString, std::shared_ptr<QPainterAdapter::GlyphTable>>;
    thread_local std::vector<Entry> tables;
    const QString fontKey = font.key() + QLatin1Char('@') + QString::number(dpi);
    auto it = std::find_if(tables.begin(), tables.end(),
                           [&](const Entry& e) { return e.first == fontKey; });
    if (it == tables.end()) {
        if (tables.size() == kFonts) tables.pop_back();
        tables.insert(tables.begin(),
                      Entry(fontKey, std::make_shared<QPainterAdapter::GlyphTable>(font)));
    } else {
        std::rotate(tables.begin(), it, it + 1);
    }
    return tables.front().second;
}

// Whether `device` is made of pixels (images, pixmaps, widgets), as printers
// and vector devices are not.
// While it lives, `painter`'s device transform is its whole-pixel shift
// alone: an image drawn at p lands with its top-left corner on device pixel
// p + Shift(), one image pixel to one device pixel.
class DevicePixels {
  public:
    explicit DevicePixels(QPainter& painter)
        : painter_(painter), scaled_(painter.deviceTransform().type() > QTransform::TxTranslate) {
        const QTransform device = painter.deviceTransform();
        shift_ = QPoint(static_cast<int>(device.dx()), static_cast<int>(device.dy()));
        if (!scaled_) return;
        // The world transform W' with W' M a shift alone, where the device
        // transform is W M: W' = shift (W M)^-1 W.
        painter.save();
        painter.setWorldTransform(QTransform::fromTranslate(device.dx(), device.dy()) *
                                  device.inverted() * painter.worldTransform());
    }
    ~DevicePixels() {
        if (scaled_) painter_.restore();
    }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;
    QPoint Shift() const { return shift_; }

  private:
    QPainter& painter_;
    bool scaled_;
    QPoint shift_;
};

bool IsPixelSurface(const QPaintDevice& device) {
    const int type = device.devType();
    return type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget;
}

// The scale of `t` when it is 1, 2 or 4 device pixels per unit on both axes
// and it moves by whole device pixels, and 0 otherwise: a scale that maps
// whole and half coordinates to whole device pixels exactly.
double WholePixelScale(const QTransform& t) {
    const double s = t.m11();
    const bool fits = t.type() <= QTransform::TxScale && t.m22() == s &&
                      (s == 1 || s == 2 || s == 4) && std::floor(t.dx()) == t.dx() &&
                      std::floor(t.dy()) == t.dy();
    return fits ? s : 0;
}

}  // namespace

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
    FlushText();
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
    // The chart's coordinates name pixels: a line at y = 222 is the pixel
    // row 222, and a 5 x 5 dot centred on it covers rows 220 to 224. Qt
    // strokes and fills about the exact coordinate, where a whole number is
    // the edge between two pixels, so on pixel surfaces shapes move by half
    // a pixel: a one-pixel line then lands on one row of pixels instead of
    // smearing over two. Printers and vector devices have no pixels to miss.
    if (IsPixelSurface(*p_->device())) shift_ = 0.5;
}

void QPainterAdapter::UseStroke() {
    if (mode_ == Mode::Stroke) return;
    // A one-unit line on a high-density device is wider than a pixel and
    // goes through the general stroker, where round joins cost an arc at
    // every vertex of a sweep's curves. Their vertices turn by a hair (the
    // sharp turns lie under the data points' dots), so a bevel there
    // differs by a level or two of shade on a few edge pixels.
    const Qt::PenJoinStyle join =
        penWidth_ == 1 && DeviceScale() > 1 ? Qt::BevelJoin : Qt::RoundJoin;
    QPen pen(color_, penWidth_, Qt::SolidLine, Qt::RoundCap, join);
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
    FlushText();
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
    FlushText();
    if (p_ == nullptr || !Placeable(left, top, width, height)) return;
    p_->fillRect(QRectF(left, top, width, height), color_);
}

void QPainterAdapter::DrawOval(double left, double top, double width, double height) {
    FlushText();
    if (p_ == nullptr || !Placeable(left, top, width, height)) return;
    left += shift_;
    top += shift_;
    UseStroke();
    p_->drawEllipse(QRectF(left, top, width, height));
}

// Dots and curves leave held-back labels held: all three are of the one
// colour (a colour change draws them), and layers of one colour blend to
// the same pixels in any order.
void QPainterAdapter::FillOval(double left, double top, double width, double height) {
    if (p_ == nullptr || !Placeable(left, top, width, height)) return;
    left += shift_;
    top += shift_;
    if (Area(1).Misses(left, top, left + width, top + height)) return;
    const QTransform& t = p_->deviceTransform();
    // Sprites are copied pixel for pixel: only where device pixels are
    // whole pixels of the surface, or 2 or 4 to a side.
    if (const double s = WholePixelScale(t); s > 0) {
        const QRectF device(left * s + t.dx(), top * s + t.dy(), width * s, height * s);
        QPoint at;
        if (s == 1) {
            if (Sprites().Draw(*p_, t.dx(), t.dy(), device, color_)) return;
        } else if (const QImage* sprite = Sprites().Find(device, color_, at)) {
            // On a high-density device sprites are copied in device pixels,
            // which takes a change of transform: they are held and copied
            // together.
            heldDots_.emplace_back(at, *sprite);
            return;
        }
    }
    UseFill();
    p_->drawEllipse(QRectF(left, top, width, height));
}

void QPainterAdapter::DrawLine(double x1, double y1, double x2, double y2) {
    FlushText();
    if (p_ == nullptr || !Placeable(x1, y1, x2, y2)) return;
    UseStroke();
    p_->drawLine(QLineF(x1 + shift_, y1 + shift_, x2 + shift_, y2 + shift_));
}

VisibleArea QPainterAdapter::Area(double margin) const {
    VisibleArea area;
    // Without a known surface everything may show.
    if (!(width_ > 0 && height_ > 0)) return area;
    area.left = -margin;
    area.top = -margin;
    area.right = width_ + margin;
    area.bottom = height_ + margin;
    return area;
}

void QPainterAdapter::DrawPolyline(const PointD* points, size_t count) {
    if (p_ == nullptr) return;
    UseStroke();
    // A curve of a dense sweep is a hundred segments inside a pixel or two.
    // A vertex within MergeTolerance of the last one kept adds nothing the
    // stroker can show, only its cost per segment; the ends of a run are
    // always kept.
    const double tolerance = MergeTolerance();
    ForEachVisibleRun(points, count, Area(penWidth_ + 2),
                      [this, tolerance](const PointD* run, size_t n) {
                          buffer_.clear();
                          buffer_.emplace_back(run[0].x + shift_, run[0].y + shift_);
                          for (size_t i = 1; i < n; ++i) {
                              const QPointF& last = buffer_.back();
                              const double x = run[i].x + shift_;
                              const double y = run[i].y + shift_;
                              if (i + 1 < n && std::fabs(x - last.x()) < tolerance &&
                                  std::fabs(y - last.y()) < tolerance) {
                                  continue;
                              }
                              buffer_.emplace_back(x, y);
                          }
                          p_->drawPolyline(buffer_.data(), static_cast<int>(buffer_.size()));
                      });
}

double QPainterAdapter::CurveTolerance() const {
    // On pixels, what DrawPolyline itself leaves out. Printers and vector
    // devices get every curve in full.
    if (p_ == nullptr || shift_ == 0) return 0;
    return MergeTolerance();
}

double QPainterAdapter::DeviceScale() const {
    const QTransform& t = p_->deviceTransform();
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

double QPainterAdapter::MergeTolerance() const {
    // A tenth of a device pixel; on a high-density screen, where a line is
    // several pixels wide, a tenth of a unit (two tenths of a pixel at
    // twice the density, which moves no edge by a visible shade).
    const double scale = DeviceScale();
    if (!(scale > 0)) return 0;
    return kMergeDevicePixels * (shift_ != 0 ? std::max(1.0, scale) : 1.0) / scale;
}

void QPainterAdapter::DrawPolylines(const PointD* points, const size_t* counts, size_t polylines) {
    // The chart's curves follow each other: one ends where the next starts
    // (up to the last bits of the placement). Such a chain is stroked as one
    // polyline, which spares the stroker its set-up per curve; the shared
    // point lies under the data point's dot, so no pixel tells the two
    // apart. Curves that do not meet are drawn on their own.
    joined_.clear();
    for (size_t i = 0; i < polylines; ++i) {
        const size_t n = counts[i];
        if (n > 0) {
            const bool meets = !joined_.empty() &&
                               std::fabs(joined_.back().x - points[0].x) < 1e-6 &&
                               std::fabs(joined_.back().y - points[0].y) < 1e-6;
            if (!meets && !joined_.empty()) {
                DrawPolyline(joined_.data(), joined_.size());
                joined_.clear();
            }
            joined_.insert(joined_.end(), points + (meets ? 1 : 0), points + n);
        }
        points += n;
    }
    if (!joined_.empty()) DrawPolyline(joined_.data(), joined_.size());
}

void QPainterAdapter::DrawText(std::string_view text, double x, double baselineY) {
    if (p_ == nullptr || !Placeable(x) || !Placeable(baselineY)) return;
    if (text.empty()) return;
    UseStroke();
    // Glyph runs on pixel surfaces only: printers and vector devices keep
    // real text.
    if (IsPixelSurface(*p_->device())) {
        if (glyphs_ == nullptr || !(glyphFont_ == p_->font())) {
            FlushText();
            glyphFont_ = p_->font();
            glyphs_ = GlyphTableFor(QFont(glyphFont_, p_->device()), p_->device()->logicalDpiY());
        }
        if (glyphs_->Covers(text)) {
            const QRectF ink = glyphs_->InkBounds(text).translated(x, baselineY);
            // A label wholly off the surface cannot show.
            if (Area(2).Misses(ink.left(), ink.top(), ink.right(), ink.bottom())) return;
            // Held back and drawn with the following labels in one run:
            // a glyph run per label costs more in set-up than in blending.
            glyphs_->Append(text, QPointF(x, baselineY), runIndexes_, runPositions_);
            return;
        }
    }
    FlushText();
    p_->drawText(QPointF(x, baselineY),
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QPainterAdapter::FlushText() {
    if (p_ == nullptr) return;
    if (!heldDots_.empty()) {
        const DevicePixels pixels(*p_);
        for (const auto& [at, sprite] : heldDots_) p_->drawImage(at - pixels.Shift(), sprite);
        heldDots_.clear();
    }
    if (runIndexes_.isEmpty() || glyphs_ == nullptr) return;
    // Dots may have left the pen empty.
    UseStroke();
    glyphs_->DrawRun(*p_, runIndexes_, runPositions_);
    runIndexes_.clear();
    runPositions_.clear();
}

void QPainterAdapter::Flush() {
    FlushText();
}

void QPainterAdapter::SetTextSize(double pixels) {
    if (p_ == nullptr) return;
    FlushText();
    if (!ownFont_) ownFont_ = p_->font();
    QFont font = *ownFont_;
    if (pixels > 0 && std::isfinite(pixels)) font.setPixelSize(std::max(1, qRound(pixels)));
    p_->setFont(font);
}

double QPainterAdapter::TextHeight() const {
    if (p_ == nullptr) return 0;
    return QFontMetricsF(p_->font(), p_->device()).height();
}

double QPainterAdapter::TextWidth(std::string_view text) const {
    if (p_ == nullptr) return 0;
    return QFontMetricsF(p_->font(), p_->device())
        .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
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
    FlushText();
    const auto* image = dynamic_cast<const QImagePicture*>(&picture);
    if (p_ == nullptr || image == nullptr || image->Image().isNull() || !Placeable(x) ||
        !Placeable(y)) {
        return;
    }
    p_->drawImage(QPointF(x, y), image->Image());
}

bool QPainterAdapter::DrawPictureScaled(const Picture& picture, double scale, double dx,
                                        double dy) {
    FlushText();
    const auto* image = dynamic_cast<const QImagePicture*>(&picture);
    if (p_ == nullptr || image == nullptr || image->Image().isNull() || !Placeable(dx) ||
        !Placeable(dy) || !(scale > 0) || !Placeable(scale)) {
        return false;
    }
    p_->fillRect(QRectF(0, 0, width_, height_), Qt::white);
    p_->save();
    // The picture's shapes lie half a pixel off their coordinates (see
    // Init); they must land half a pixel off the new ones too.
    p_->translate(dx + shift_ * (1 - scale), dy + shift_ * (1 - scale));
    p_->scale(scale, scale);
    p_->drawImage(QPointF(0, 0), image->Image());
    p_->restore();
    return true;
}

bool QPainterAdapter::AcceptsPicture(const Picture& picture) const {
    const auto* image = dynamic_cast<const QImagePicture*>(&picture);
    return image != nullptr && image->PixelRatio() == pictureScale_;
}

}  // namespace vantorel
