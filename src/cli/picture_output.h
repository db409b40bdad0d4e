#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

class Painter;

// Picture files the drawing commands write, chosen by the file's extension.
enum class PictureFormat { Png, Svg };

inline constexpr int kMaxPictureSide = 10000;

// The format of OUT.png / OUT.svg (any case); none for another name.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// "WIDTHxHEIGHT" with sides from 1 to kMaxPictureSide, or none.
std::optional<PictureSize> ReadPictureSize(std::string_view text);

// Draws a white surface of `size` through `draw` and writes it to `path`:
// SVG without any toolkit, PNG through Qt (an offscreen application object
// is made for the fonts when the process has none). False when the file
// cannot be written.
bool WritePicture(const std::string& path, PictureFormat format, PictureSize size,
                  const std::function<void(Painter&)>& draw);

}  // namespace vantorel
