#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

class Document;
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
// is made for the fonts when the process has none). The picture replaces
// the file as documents are saved, so a failed write leaves the former
// picture as it was. Returns what went wrong, if anything.
std::optional<std::string> WritePicture(const std::string& path, PictureFormat format,
                                        PictureSize size,
                                        const std::function<void(Painter&)>& draw);

// The words every drawing command takes: FILE ('-' for standard input),
// -o/--output OUT, --size WxH, --step K, --previous and --help.
struct PictureArgs {
    std::string input;
    std::string output;
    PictureSize size;
    std::optional<int> step;
    bool previous = false;
    bool help = false;
};

// Reads `args` into `o`; a word it does not know goes to `own`, which
// returns true when the command knows it. Returns the usage problem, if any.
std::optional<std::string> ParsePictureArgs(const std::vector<std::string>& args, PictureArgs& o,
                                            const std::function<bool(const std::string&)>& own);

// What the drawing commands do once their words are read: check the output
// name, read the document, check the step (the last by default), then draw
// it through `draw` into the file. Returns the exit status; errors are one
// line on `err`, starting with `command`.
int DrawPictureFile(const PictureArgs& o, std::string_view command, std::ostream& err,
                    const std::function<void(Painter&, const Document&, int step)>& draw);

}  // namespace vantorel
