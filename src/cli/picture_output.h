#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_args.h"

namespace vantorel {

class Document;
class Painter;

// Picture files the drawing commands write, chosen by the file's extension.
enum class PictureFormat { Png, Svg };

inline constexpr int kMaxPictureSide = 10000;
// The picture is drawn whole in memory, four bytes a pixel, before it is
// encoded: at most 24 million pixels (about 92 MiB), so the largest square
// is 4898x4898 while a long strip may still be 10000 wide.
inline constexpr long long kMaxPicturePixels = 24'000'000;

// The format of OUT.png / OUT.svg (any case); none for another name.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// "WIDTHxHEIGHT" with sides from 1 to kMaxPictureSide and at most
// kMaxPicturePixels pixels, or none.
std::optional<PictureSize> ReadPictureSize(std::string_view text);

// Draws a white surface of `size` through `draw` and writes it to `path`:
// SVG without any toolkit, PNG through Qt (an offscreen application object
// is made for the fonts when the process has none). The picture replaces
// the file as documents are saved, so a failed write leaves the former
// picture as it was. Returns what went wrong, if anything.
std::optional<std::string> WritePicture(const std::string& path, PictureFormat format,
                                        PictureSize size,
                                        const std::function<void(Painter&)>& draw);

// Runs `work` with a Qt GUI application for fonts and painting: the
// process's own, or one made on the offscreen platform for the call, whose
// start-up notes are kept off the command's output.
void WithOffscreenGui(const std::function<void()>& work);

// The words every drawing command takes: FILE ('-' for standard input),
// -o/--output OUT, --size WxH, --step K and --previous.
struct PictureArgs {
    std::string input;
    std::string output;
    PictureSize size;
    std::optional<int> step;
    bool previous = false;
};

// Takes the word `args` stands at (and its value) when it is one of the
// options above; a wrong value is the reader's problem.
bool TakePictureArg(CliArgs& args, PictureArgs& o);

// What is missing once every word was read, if anything.
std::optional<std::string> MissingPictureArg(const PictureArgs& o);

// What the drawing commands do once their words are read: check the output
// name, read the document, check the step (the last by default), then draw
// it through `draw` into the file. Returns the exit status; errors are one
// line on `err`, starting with `command`.
int DrawPictureFile(const PictureArgs& o, std::string_view command, std::istream& in,
                    std::ostream& err,
                    const std::function<void(Painter&, const Document&, int step)>& draw);

}  // namespace vantorel
