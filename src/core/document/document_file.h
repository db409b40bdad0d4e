#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "calc/constants.h"
#include "calc/data_set_store.h"
#include "document/document.h"
#include "io/atomic_file.h"

namespace vantorel {

// What a document file holds: Z0, the SWR circle, the loads in ohms (in the
// order of data set 0) and the chain. Little-endian, no header:
// 20 + 24 * loads + 18 * elements bytes, then the cables of the lines in an
// extension block when any line is not ideal (line_block.h), the losses of
// the capacitors and inductors in one when any part is not ideal
// (part_block.h), then the markers in one when there are any
// (marker_block.h).
struct DocumentFileData {
    double z0 = kDefaultImpedanceOhms;
    double swrCircle = 0;
    DataSet loads;
    std::vector<Element> chain;
    std::vector<double> markers;  // MHz, in the order placed
};

enum class FileError {
    None,
    CannotOpen,    // missing or unreadable file
    Truncated,     // shorter than its counts say
    TooManyItems,  // more than 32767 loads or elements
    TooLarge,      // its results would not fit the step budget
    BadExtension,  // an extension block after the records is damaged or unknown
    WriteFailed,   // the temporary file could not be written or renamed
};

struct ReadResult {
    FileError error = FileError::None;
    std::string detail;  // readable reason when error != None
    DocumentFileData data;
    bool ok() const { return error == FileError::None; }
};

struct WriteResult {
    FileError error = FileError::None;
    std::string detail;
    bool ok() const { return error == FileError::None; }
};

// Parses a whole file's bytes; refuses as a whole anything shorter than its
// counts say, a document whose results would not fit the step budget
// (before anything is allocated for it), and a damaged extension block.
// Negative counts read no items; other bytes after the last record are
// ignored.
ReadResult ParseDocument(std::string_view bytes);
// Reads a regular file (links followed); anything else is refused unread.
ReadResult ReadDocumentFile(const std::string& path);
// Reads a document from a stream (standard input) as from a file: at most
// the bytes a document can use are taken, so an endless stream ends too.
ReadResult ReadDocumentStream(std::istream& in);

// The bytes of a document; refuses more than 32767 loads or elements, or
// more than 8 markers or one at no usable frequency.
WriteResult SerializeDocument(const DocumentFileData& data, std::string& bytes);
// Replaces `path` through ReplaceFileContents: a failed save never harms the
// former file.
WriteResult WriteDocumentFile(const std::string& path, const DocumentFileData& data);

// Most loads or elements a document can hold (its counts are 16-bit).
inline constexpr size_t kMaxDocumentItems = 32767;

WriteResult WriteDocumentFile(const std::string& path, const DocumentFileData& data,
                              const FileWriter& writer);

// The document's stored state as it goes into a file.
DocumentFileData CaptureDocument(const Document& doc);

// Reads a file into `doc` as opening a document does (the chain evaluated
// once, the document left unchanged). A file that cannot be read is refused
// as a whole and `doc` keeps its former state.
ReadResult ReadDataFile(Document& doc, const std::string& path);
// Saves `doc`; only a complete save marks it saved.
WriteResult SaveDataFile(Document& doc, const std::string& path,
                         const FileWriter& writer = WriteFileBytes);

}  // namespace vantorel
