/*
 * Converts file names between raw bytes and QString through DecodeFileName and EncodeFileName,
 * which work in UTF-16 code units. It also builds the command line's document list straight from
 * argv bytes, making relative names absolute against the working folder.
 */
#include "platform/file_names.h"

#include <unistd.h>

#include <string_view>

#include "io/file_name.h"

namespace vantorel::app {

QString FileNameFromBytes(const QByteArray& bytes) {
    const std::u16string text =
        DecodeFileName(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // QChar and char16_t are both 16-bit units, so the decoded text is copied unit for unit.
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::string FileNameBytes(const QString& name) {
    return EncodeFileName(std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()),
                                              static_cast<size_t>(name.size())));
}

QStringList DocumentArguments(int argc, const char* const* argv) {
    QByteArray folder;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        QByteArray path(argv[i]);
        // Empty arguments are skipped.
        if (path.isEmpty()) continue;
        if (!path.startsWith('/')) {
            // The working folder is fetched once, at the first relative name.
            if (folder.isEmpty()) {
                std::string buffer(4096, '\0');
                // getcwd fails when the buffer is too short; the buffer doubles from 4096 through
                // 8192, 16384 and 32768 to 65536, then the loop stops.
                while (::getcwd(buffer.data(), buffer.size()) == nullptr && buffer.size() < 65536)
                    buffer.resize(buffer.size() * 2);
                folder = QByteArray(buffer.c_str());
            }
            path = folder + '/' + path;
        }
        files << FileNameFromBytes(path);
    }
    return files;
}

}  // namespace vantorel::app
