#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace vantorel {

// One glyph's coverage as the raster engine blends it: rows of one or two
// chunks of 16 columns, its top-left corner `dx`, `dy` device pixels from
// the whole pixel the glyph's position falls in.
struct GlyphMask {
    static constexpr int kChunk = 16;
    static constexpr int kMaxChunks = 2;
    int dx = 0;
    int dy = 0;
    int rows = 0;
    int chunks = 1;
    const uint8_t* data = nullptr;  // rows x chunks x kChunk bytes
};

// Fills `mask` (its rows, chunks and data, kept in `bytes`) with the alpha
// of `area` of an ARGB32 image; false, leaving both alone, when the area is
// too large for a mask (32 columns, LabelLayer::kMargin rows).
bool MaskOfAlpha(const QImage& image, const QRect& area, GlyphMask& mask,
                 std::vector<uint8_t>& bytes);

// The coverage masks of a set of glyphs of one font, each at every
// sub-pixel phase that renders differently. The raster engine places a
// glyph by its position in 64ths of a pixel: the whole part moves it, the
// fraction picks one of a few renderings. Which fractions render alike is
// read off the engine itself once (no rule of its is assumed), and each
// rendering is made by the engine, so a mask holds exactly the coverage it
// would blend.
class GlyphMasks {
  public:
    // `glyphs` are glyph indexes of `font`; masks are asked for by their
    // place in that list. The masks are those of text drawn under a scale
    // of `scale` (a power of two) device pixels per unit.
    GlyphMasks(const QRawFont& font, std::vector<quint32> glyphs, int scale);

    // Whether every glyph fits the masks' size; otherwise the glyphs must be
    // drawn the ordinary way.
    bool Usable();

    // The mask of glyph `slot` at the position whose 64ths are `fixedX`,
    // `fixedY` (only their fractions matter); rendered at the first asking.
    // Null when the glyph is too large for a mask.
    const GlyphMask* Find(size_t slot, int fixedX, int fixedY);

  private:
    // `chosen` glyphs drawn in black at kBase plus the fractions (in 64ths
    // of a device pixel), 80 device pixels apart, on a transparent image
    // or, for formats without alpha, a white one.
    QImage Render(const std::vector<size_t>& chosen, int fractionX, int fractionY,
                  QImage::Format format = QImage::Format_ARGB32_Premultiplied) const;
    void Classify();

    QRawFont font_;
    std::vector<quint32> glyphs_;
    int scale_;
    bool classified_ = false;
    bool usable_ = false;
    // Per fraction (0..63) of x and of y, the rendering it gets, and one
    // fraction of each rendering.
    int classX_[64] = {};
    int classY_[64] = {};
    std::vector<int> fractionsX_;
    std::vector<int> fractionsY_;
    struct Entry {
        bool ready = false;
        GlyphMask mask;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> entries_;  // slot, then class of x, then class of y
};

// Labels of one colour gathered as coverage and blended onto the surface
// at once. Where labels of a dense sweep pile up, each glyph costs a few
// vector operations on the coverage instead of a blend of every pixel of
// the surface; the result is what blending them one after another gives,
// up to the rounding of the last bit.
class LabelLayer {
  public:
    static constexpr int kMargin = 64;
    static constexpr int kTile = 32;
    // A byte of coverage per device pixel: larger surfaces (a poster-sized
    // picture file) keep drawing glyph runs.
    static constexpr int kMaxPixels = 4096 * 4096;

    // Starts over for a surface of `width` x `height` device pixels; false
    // when the surface is too large to gather on.
    bool Fit(int width, int height);
    // Adds a glyph's coverage with its top-left corner at `x`, `y` (surface
    // pixels); glyphs wholly beyond the margin around the surface are left
    // out, as they cannot show.
    void Add(const GlyphMask& mask, int x, int y);
    bool Empty() const { return empty_; }
    // Blends the gathered coverage in `color` through `painter`, whose
    // device pixels are the surface's moved by whole pixels, and starts
    // empty again.
    void Draw(QPainter& painter, const QColor& color);

    // A layer to use and give back, so that repaints reuse one buffer.
    static std::unique_ptr<LabelLayer> Borrow();
    static void GiveBack(std::unique_ptr<LabelLayer> layer);

  private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    int tilesX_ = 0;
    int tilesY_ = 0;
    bool empty_ = true;
    std::vector<uint8_t> coverage_;  // the surface and its margin
    std::vector<uint8_t> dirty_;     // per tile of the coverage
    QImage strip_;
};

// While it lives, `painter`'s device transform is its whole-pixel shift
// alone: an image drawn at p lands with its top-left corner on device pixel
// p + Shift(), one image pixel to one device pixel.
class DevicePixels {
  public:
    explicit DevicePixels(QPainter& painter);
    ~DevicePixels();
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;
    QPoint Shift() const { return shift_; }

  private:
    QPainter& painter_;
    bool scaled_;
    QPoint shift_;
};

}  // namespace vantorel
