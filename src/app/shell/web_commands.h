#pragma once

#include <QString>

// The maker's web pages that the Edit menu opens in the browser. The
// application itself never connects anywhere: the version page does the
// check, from the version it is given in the address.
namespace web_commands {

inline constexpr char kSite[] = "https://www.vantorel.org";

enum class Page { Website, Tutorial, LatestVersion };

QString Address(Page page);

// Hands the page's address to the default browser; a browser that does not
// start is not reported.
void Open(Page page);

}  // namespace web_commands
