/*
 * Writes diagnostic text to standard error, flushing after each write, but only when an
 * environment switch allows it.
 */
#include "calc/debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantorel {

bool DebugLogEnabled() {
    // Initialised on the first call only, so later changes to the environment are ignored.
    static const bool enabled = [] {
        const char* value = std::getenv("VANTOREL_DEBUG_LOG");
        return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
    }();
    return enabled;
}

void DebugLogWrite(std::string_view text) {
    if (!DebugLogEnabled()) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace vantorel
