#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace vantorel {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct PointD {
    double x = 0, y = 0;
};

// A cached off-screen picture (the chart's grid), made by a Painter and drawn
// back into painters of the same kind.
class Picture {
  public:
    virtual ~Picture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// The drawing surface the chart paints through: a QPainter adapter on screen,
// in print and on the clipboard, a recorder in tests, an SVG writer in the
// command-line tool. Coordinates are doubles in the surface's units, origin
// top left, y downwards. Adapters skip primitives that cannot be placed
// (non-finite or absurdly large coordinates) instead of drawing garbage.
class Painter {
  public:
    virtual ~Painter() = default;

    virtual double Width() const = 0;
    virtual double Height() const = 0;

    virtual void SetColor(Rgb color) = 0;
    // Pen width and height; every pen change sets both.
    virtual void SetPenSize(double width, double height) = 0;

    virtual void FillRect(double left, double top, double width, double height) = 0;
    // Outline / filled ellipse inscribed in the rectangle.
    virtual void DrawOval(double left, double top, double width, double height) = 0;
    virtual void FillOval(double left, double top, double width, double height) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // Joins points[0] .. points[count - 1]: the same as count - 1 DrawLine
    // calls, in one call.
    virtual void DrawPolyline(const PointD* points, size_t count) = 0;
    // Several separate polylines in one call: polyline i joins the next
    // counts[i] points. The same as one DrawPolyline per polyline; painters
    // that pay a price per call override it.
    virtual void DrawPolylines(const PointD* points, const size_t* counts, size_t polylines) {
        for (size_t i = 0; i < polylines; ++i) {
            DrawPolyline(points, counts[i]);
            points += counts[i];
        }
    }

    // How far (in surface units) a curve may stray from the straight line
    // between its ends and still look the same when drawn as that line. The
    // chart hands such curves over as their two ends: the same picture for
    // a fiftieth of the work on a dense sweep. 0 (the default) asks for
    // every curve in full, as painters that keep what they are given (the
    // recorder, SVG) must.
    virtual double CurveTolerance() const { return 0; }

    // Text with its left end at x and its baseline at y.
    virtual void DrawText(std::string_view text, double x, double baselineY) = 0;
    // Completes drawing that a painter may have held back to batch it (runs
    // of labels); called when a whole chart has been drawn.
    virtual void Flush() {}
    // Pixel size of the text drawn from now on; 0 returns to the surface's
    // own font. The chart's reading aids size their labels with the chart;
    // its own labels never call it.
    virtual void SetTextSize(double pixels) { (void)pixels; }
    // Height of a line of text in the current font.
    virtual double TextHeight() const = 0;
    // Advance width of `text` (UTF-8) in the current font. Painters without
    // font metrics estimate it from the text height, which is close enough
    // to lay out axis labels.
    virtual double TextWidth(std::string_view text) const {
        return 0.6 * TextHeight() * static_cast<double>(text.size());
    }

    // A new picture of the given size and a painter that draws into it; the
    // painter must be destroyed before the picture is drawn.
    virtual std::unique_ptr<Picture> CreatePicture(int width, int height) = 0;
    virtual std::unique_ptr<Painter> PictureContext(Picture& picture) = 0;
    // Draws a picture made by this kind of painter at (x, y), at its size.
    virtual void DrawPicture(const Picture& picture, double x, double y) = 0;
    // Fills the surface with white and draws `picture` scaled so that its
    // point p lands at scale * p + (dx, dy): a stand-in for a picture not
    // yet built. False, drawing nothing, for painters that draw pictures
    // only as they were made (the default).
    virtual bool DrawPictureScaled(const Picture& picture, double scale, double dx, double dy) {
        (void)picture;
        (void)scale;
        (void)dx;
        (void)dy;
        return false;
    }
    // Whether DrawPicture can draw `picture` as it was made: a picture of
    // another kind of painter, or of another pixel density, is not accepted
    // and the chart builds its grid afresh.
    virtual bool AcceptsPicture(const Picture& picture) const {
        (void)picture;
        return true;
    }
};

}  // namespace vantorel
