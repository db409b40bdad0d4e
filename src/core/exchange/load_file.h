#pragma once

#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "exchange/column_reader.h"
#include "exchange/imported_loads.h"

namespace vantorel {

// Largest file of loads read: a full document's points take a few MB even
// at generous precision; the limit only keeps a wrong choice from eating
// the memory.
inline constexpr size_t kMaxMeasuredFileBytes = size_t{256} * 1024 * 1024;

// Whether decoded text is Touchstone or column text. The content decides:
// an option line ('#') or a keyword ('[') before the first data line makes
// it Touchstone. Without either, the name decides: a Touchstone extension
// (.s1p, .z1p, .y1p, .ts in any case) reads with the standard's defaults,
// anything else as columns.
LoadFileKind DetectLoadFileKind(std::string_view text, std::string_view fileName);

// Touchstone or column text, as detected. Every point is read; those `keep`
// selects are stored, at most `limit` of them (see PointCollector). Once
// `stop` fires, the reading ends, refused with kReadingStopped.
ImportResult ParseLoadFile(std::string_view text, std::string_view fileName,
                           const ColumnOptions& columns, const PointSelection& keep = {},
                           size_t limit = kStoreAllPoints, std::stop_token stop = {});

// Turns the bytes of a file of loads into UTF-8 text without a byte-order
// mark. Strict: UTF-8, or UTF-16 with its byte-order mark (DecodeText).
// Lenient, for the load editor: also any other ASCII-compatible encoding
// (the numbers are ASCII) and a final Ctrl-Z, as old DOS editors left it;
// but a control character other than tab, the line breaks and form feed
// refuses the bytes: they are not a list of loads. False with a readable
// reason otherwise.
bool DecodeLoadText(std::string_view bytes, ColumnMode mode, std::string& text, std::string& error);

// Reads a regular file of at most kMaxMeasuredFileBytes and decodes it as
// DecodeLoadText does. `path` is in the file system's encoding.
bool ReadLoadText(const std::string& path, ColumnMode mode, std::string& text, std::string& error);

// Reads (bounded), decodes and parses a file, strictly or leniently as
// `columns.mode` says, keeping what ParseLoadFile keeps. The text is held
// once: a file at the size limit costs that much memory and little more.
ImportResult ReadLoadFile(const std::string& path, const ColumnOptions& columns,
                          const PointSelection& keep = {}, size_t limit = kStoreAllPoints);

// The points of `loads` the selection keeps (PointSelection), in order.
DataSet SelectPoints(const DataSet& loads, const PointSelection& selection);

// The smallest `every` that brings `count` points down to `limit`.
int EveryNeededFor(size_t count, size_t limit);

}  // namespace vantorel
