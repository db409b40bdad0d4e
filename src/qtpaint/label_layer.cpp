/*
 * Draws many small glyphs of one colour by caching each glyph's coverage and compositing it into
 * one byte-per-pixel buffer, which is then blended onto the surface at once. GlyphMasks learns
 * from the engine itself which of the 64 sub-pixel fractions on each axis render alike, using a
 * probe of its glyphs. Find then renders a glyph once per such class and cuts out its alpha with
 * MaskOfAlpha. LabelLayer::Fit sizes the buffer, Add accumulates masks and marks dirty tiles, and
 * Draw shades only runs of dirty tiles through a strip image under DevicePixels, clearing them as
 * it goes. Borrow and GiveBack keep one empty layer per thread.
 */
#include "label_layer.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantorel {

namespace {

// Where probes and masks are rendered: far enough from the canvas's edges
// for any glyph the masks can hold (64 rows, 32 columns).
constexpr int kBase = 72;
// The probe image's height: kBase above and below the row the glyphs sit on.
constexpr int kCanvas = 2 * kBase;
constexpr int kProbeSpacing = 48;
constexpr size_t kProbeGlyphs = 6;
// Mask size limits: 64 rows (the layer's margin) and 32 columns (two chunks of 16).
constexpr int kMaxRows = LabelLayer::kMargin;
constexpr int kMaxColumns = GlyphMask::kChunk * GlyphMask::kMaxChunks;
// Cap on the count of x classes times y classes; above it the masks are not used.
constexpr size_t kMaxRenderings = 64;

// a + m - a m / 255 for 16 coverages at once: the coverage of two layers
// of one colour, one over the other.
void Accumulate(uint8_t* dst, const uint8_t* mask) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
    // Bytes are widened to 16-bit lanes, low and high halves apart, and each lane holds a·m + 128.
    __m128i lo = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(m, zero)), half);
    __m128i hi = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(m, zero)), half);
    // (t + (t >> 8)) >> 8 with t = a·m + 128 is a·m / 255 rounded: a = m = 255 gives t = 65153,
    // plus 254 is 65407, shifted is 255.
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    const __m128i product = _mm_packus_epi16(lo, hi);
    // The 8-bit adds wrap, but a + m − a·m/255 is 255 − (255 − a)(255 − m)/255, which stays in
    // 0..255, so the wrapped result is exact.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_sub_epi8(_mm_add_epi8(a, m), product));
#else
    for (int i = 0; i < GlyphMask::kChunk; ++i) {
        const unsigned product = dst[i] * mask[i] + 128u;
        dst[i] = static_cast<uint8_t>(dst[i] + mask[i] - ((product + (product >> 8)) >> 8));
    }
#endif
}

}  // namespace

GlyphMasks::GlyphMasks(const QRawFont& font, std::vector<quint32> glyphs, int scale)
    : font_(font), glyphs_(std::move(glyphs)), scale_(scale) {}

QImage GlyphMasks::Render(const std::vector<size_t>& chosen, int fractionX, int fractionY,
                          QImage::Format format) const {
    const int width = 2 * kBase + static_cast<int>(chosen.size()) * kProbeSpacing;
    QImage image(width, kCanvas, format);
    // An opaque format starts white so that Classify can see coloured fringes on it.
    image.fill(image.hasAlphaChannel() ? Qt::transparent : Qt::white);
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (size_t i = 0; i < chosen.size(); ++i) {
        indexes.append(glyphs_[chosen[i]]);
        // In device pixels, kBase plus the fraction, exactly: the scale is a
        // power of two.
        positions.append(
            QPointF((kBase + static_cast<double>(i) * kProbeSpacing + fractionX / 64.0) / scale_,
                    (kBase + fractionY / 64.0) / scale_));
    }
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QColor(0, 0, 0));
    // The positions were divided by scale_, so this scale puts them back on the intended device
    // pixels.
    painter.scale(scale_, scale_);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.end();
    return image;
}

void GlyphMasks::Classify() {
    // Set first, so a font that fails any test below stays unusable and is never classified again.
    classified_ = true;
    if (!font_.isValid() || glyphs_.empty()) return;
    // A probe of a few glyphs spread over the list: fractions whose probes
    // come out alike render alike.
    std::vector<size_t> probe;
    // With 95 glyphs the step is 15, so the probe holds slots 0, 15, …, 90 (seven glyphs); with
    // fewer than twelve glyphs it holds every one.
    const size_t step = std::max<size_t>(1, glyphs_.size() / kProbeGlyphs);
    for (size_t i = 0; i < glyphs_.size(); i += step) probe.push_back(i);
    // Where the engine renders text on opaque surfaces with the colour
    // fringes of sub-pixel smoothing, one coverage per pixel cannot hold
    // it: such fonts keep their glyph runs.
    const QImage opaque = Render(probe, 0, 0, QImage::Format_RGB32);
    // Any pixel whose channels differ is a colour fringe: the function returns with usable_ still
    // false.
    for (int y = 0; y < opaque.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        for (int x = 0; x < opaque.width(); ++x) {
            if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x])) return;
        }
    }
    // Each axis varies its own fraction while the other stays at 0. Renderings are compared as
    // whole images, and classes[f] is the index of the first equal one. fractions keeps the first
    // fraction of each class, so fractions[classes[f]] renders exactly like f; if 0..15 render
    // alike and 16..31 render otherwise, fractions starts 0, 16.
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<QImage> seen;
        std::vector<int>& fractions = axis == 0 ? fractionsX_ : fractionsY_;
        int* classes = axis == 0 ? classX_ : classY_;
        for (int f = 0; f < 64; ++f) {
            const QImage image = Render(probe, axis == 0 ? f : 0, axis == 0 ? 0 : f);
            const auto same = std::find(seen.begin(), seen.end(), image);
            classes[f] = static_cast<int>(same - seen.begin());
            if (same == seen.end()) {
                seen.push_back(image);
                fractions.push_back(f);
            }
        }
    }
    // An engine that renders every 64th apart (outlines, no cache) would
    // want thousands of masks per glyph: it keeps drawing glyph runs.
    if (fractionsX_.size() * fractionsY_.size() > kMaxRenderings) return;
    entries_.resize(glyphs_.size() * fractionsX_.size() * fractionsY_.size());
    usable_ = true;
}

bool GlyphMasks::Usable() {
    if (!classified_) Classify();
    return usable_;
}

const GlyphMask* GlyphMasks::Find(size_t slot, int fixedX, int fixedY) {
    if (!Usable() || slot >= glyphs_.size()) return nullptr;
    // The low six bits are the fraction in 64ths, also for negative positions: −1 gives 63.
    const size_t cx = static_cast<size_t>(classX_[fixedX & 63]);
    const size_t cy = static_cast<size_t>(classY_[fixedY & 63]);
    Entry& entry = entries_[(slot * fractionsX_.size() + cx) * fractionsY_.size() + cy];
    if (!entry.ready) {
        entry.ready = true;
        const QImage image = Render({slot}, fractionsX_[cx], fractionsY_[cy]);
        // This is the bounding box of the non-transparent pixels; it starts inverted, so right
        // stays −1 when the glyph has no ink.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) == 0) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        // An inkless glyph gets rows 0: Find still returns it, and Add skips it.
        if (right < 0) {
            entry.mask.rows = 0;  // a space
        } else if (MaskOfAlpha(image, QRect(QPoint(left, top), QPoint(right, bottom)), entry.mask,
                               entry.bytes)) {
            // These are the offsets of the ink's top-left corner from the whole pixel (kBase,
            // kBase) that the glyph's position falls in.
            entry.mask.dx = left - kBase;
            entry.mask.dy = top - kBase;
        } else {
            entry.mask.rows = -1;  // too large for a mask
        }
    }
    return entry.mask.rows < 0 ? nullptr : &entry.mask;
}

bool MaskOfAlpha(const QImage& image, const QRect& area, GlyphMask& mask,
                 std::vector<uint8_t>& bytes) {
    // This is checked before either output is touched, so a failure leaves mask and bytes as they
    // were.
    if (area.width() > kMaxColumns || area.height() > kMaxRows) return false;
    mask.rows = area.height();
    // The width is rounded up to whole chunks of 16: 16 columns give 1 chunk, 17 give 2.
    mask.chunks = (area.width() - 1) / GlyphMask::kChunk + 1;
    const int stride = mask.chunks * GlyphMask::kChunk;
    // The bytes are zeroed first, so the columns between the ink and the end of its chunk add no
    // coverage when Accumulate blends whole chunks.
    bytes.assign(static_cast<size_t>(mask.rows * stride), 0);
    for (int y = 0; y < area.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(area.top() + y));
        for (int x = 0; x < area.width(); ++x)
            bytes[static_cast<size_t>(y * stride + x)] =
                static_cast<uint8_t>(qAlpha(line[area.left() + x]));
    }
    mask.data = bytes.data();
    return true;
}

bool LabelLayer::Fit(int width, int height) {
    // The product is taken in long long so that a large size cannot overflow int before the
    // kMaxPixels test.
    if (width <= 0 || height <= 0 ||
        static_cast<long long>(width) * height > static_cast<long long>(kMaxPixels)) {
        return false;
    }
    if (width == width_ && height == height_) return true;
    width_ = width;
    height_ = height;
    // Room for a whole mask row past the right margin.
    stride_ = width + 2 * kMargin + kMaxColumns;
    // For a width of 800, stride_ is 800 + 128 + 32 = 960 and tilesX_ is 30; a height of 600 gives
    // tilesY_ = (728 + 31) / 32 = 23, or 736 rows.
    tilesX_ = (stride_ + kTile - 1) / kTile;
    tilesY_ = (height + 2 * kMargin + kTile - 1) / kTile;
    // Rows are rounded up to whole tiles, so Draw can clear a full tile row without passing the
    // end of the buffer.
    coverage_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(tilesY_ * kTile), 0);
    dirty_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0);
    // One row of tiles is shaded at a time.
    strip_ = QImage(width, kTile, QImage::Format_ARGB32_Premultiplied);
    empty_ = true;
    return !strip_.isNull();
}

void LabelLayer::Add(const GlyphMask& mask, int x, int y) {
    // Buffer coordinates: surface pixel (−kMargin, −kMargin) is buffer pixel (0, 0).
    const int bx = x + kMargin;
    const int by = y + kMargin;
    // These bounds keep every write inside coverage_: bx at most width_ + 2·kMargin leaves 32
    // columns before stride_, and by + rows stays within the tile-rounded rows.
    if (mask.rows <= 0 || bx < 0 || by < 0 || bx > width_ + 2 * kMargin ||
        by + mask.rows > height_ + 2 * kMargin) {
        return;
    }
    uint8_t* row = coverage_.data() + static_cast<size_t>(by) * static_cast<size_t>(stride_) +
                   static_cast<size_t>(bx);
    const uint8_t* from = mask.data;
    if (mask.chunks == 1) {
        for (int r = 0; r < mask.rows; ++r, row += stride_, from += GlyphMask::kChunk)
            Accumulate(row, from);
    } else {
        for (int r = 0; r < mask.rows; ++r, row += stride_, from += 2 * GlyphMask::kChunk) {
            Accumulate(row, from);
            Accumulate(row + GlyphMask::kChunk, from + GlyphMask::kChunk);
        }
    }
    const int tx0 = bx / kTile, tx1 = (bx + mask.chunks * GlyphMask::kChunk - 1) / kTile;
    const int ty0 = by / kTile, ty1 = (by + mask.rows - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) dirty_[static_cast<size_t>(ty * tilesX_ + tx)] = 1;
    }
    empty_ = false;
}

void LabelLayer::Draw(QPainter& painter, const QColor& color) {
    if (empty_) return;
    // The layer's pixels are the device's, less its whole-pixel shift.
    const DevicePixels pixels(painter);
    QRgb shades[256];
    for (int a = 0; a < 256; ++a)
        shades[a] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
    for (int ty = 0; ty < tilesY_; ++ty) {
        for (int tx = 0; tx < tilesX_;) {
            if (dirty_[static_cast<size_t>(ty * tilesX_ + tx)] == 0) {
                ++tx;
                continue;
            }
            // A run of dirty tiles in this row: shaded, blended, cleared.
            int end = tx;
            // Flags are cleared as the run is found, so each tile is drawn once per Draw.
            while (end < tilesX_ && dirty_[static_cast<size_t>(ty * tilesX_ + end)] != 0) {
                dirty_[static_cast<size_t>(ty * tilesX_ + end)] = 0;
                ++end;
            }
            const int bx0 = tx * kTile, bx1 = std::min(end * kTile, stride_);
            const int by0 = ty * kTile, by1 = by0 + kTile;
            // The run is converted back to surface pixels and clipped to the surface, since
            // coverage in the margin cannot show.
            const int x0 = std::max(bx0 - kMargin, 0), x1 = std::min(bx1 - kMargin, width_);
            const int y0 = std::max(by0 - kMargin, 0), y1 = std::min(by1 - kMargin, height_);
            for (int y = y0; y < y1; ++y) {
                // from is offset by kMargin so that from[x] is surface column x; the strip row is
                // y − y0.
                const uint8_t* from =
                    coverage_.data() +
                    static_cast<size_t>(y + kMargin) * static_cast<size_t>(stride_) +
                    static_cast<size_t>(kMargin);
                auto* to = reinterpret_cast<QRgb*>(strip_.scanLine(y - y0));
                for (int x = x0; x < x1; ++x) to[x] = shades[from[x]];
            }
            if (x0 < x1 && y0 < y1)
                painter.drawImage(QPoint(x0, y0), strip_, QRect(x0, 0, x1 - x0, y1 - y0));
            // The run's whole tile rows are zeroed, margin included, so the next gathering starts
            // from no coverage.
            for (int y = by0; y < by1; ++y) {
                std::memset(coverage_.data() +
                                static_cast<size_t>(y) * static_cast<size_t>(stride_) +
                                static_cast<size_t>(bx0),
                            0, static_cast<size_t>(bx1 - bx0));
            }
            tx = end;
        }
    }
    empty_ = true;
}

DevicePixels::DevicePixels(QPainter& painter)
    : painter_(painter), scaled_(painter.deviceTransform().type() > QTransform::TxTranslate) {
    const QTransform device = painter.deviceTransform();
    // The cast truncates toward zero: a device shift of 10.7 gives 10.
    shift_ = QPoint(static_cast<int>(device.dx()), static_cast<int>(device.dy()));
    if (!scaled_) return;
    // The world transform W' with W' M a shift alone, where the device
    // transform is W M: W' = shift (W M)^-1 W.
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(device.dx(), device.dy()) *
                              device.inverted() * painter.worldTransform());
}

DevicePixels::~DevicePixels() {
    if (scaled_) painter_.restore();
}

namespace {
thread_local std::unique_ptr<LabelLayer> spare;
}

std::unique_ptr<LabelLayer> LabelLayer::Borrow() {
    // Moving out leaves spare null, so a second Borrow before GiveBack makes a new layer.
    if (spare) return std::move(spare);
    return std::make_unique<LabelLayer>();
}

void LabelLayer::GiveBack(std::unique_ptr<LabelLayer> layer) {
    // Only an empty layer is kept, replacing any layer already kept; a null or unflushed layer is
    // destroyed.
    if (layer && layer->Empty()) spare = std::move(layer);
}

}  // namespace vantorel
