#pragma once

#include <string_view>

namespace vantorel {

// The diagnostic log of the line calculation. Silent unless the environment
// variable VANTOREL_DEBUG_LOG is set to a non-empty value other than "0";
// the check is made once, so a silent log costs one predictable branch.
bool DebugLogEnabled();

// Writes text to standard error when the log is on.
void DebugLogWrite(std::string_view text);

}  // namespace vantorel
