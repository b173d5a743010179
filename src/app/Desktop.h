#pragma once
// The desktop window runner: one resizable portrait window, the reference
// layout fitted into it, the main loop at the display rate with a measured
// frame time, and stand-ins for what a mouse cannot do (a second finger,
// tilt, shake), listed by the help overlay on F1.

#include <string>

#include "app/Options.h"

namespace tw {

/// Opens the window and plays until it is closed, or, with options.script,
/// until the script ends (then saves options.screenshot from the window when
/// set). Exit codes as the headless runner: 0 done, 1 could not start, 2 bad script.
int RunDesktop(const AppOptions& options);

/// Seconds from the start of the last RunDesktop to its first presented frame.
double LastStartupSeconds();

/// Makes texts take the regional glyph shapes of the language the player
/// record has (traditional Chinese, Korean); both runners call it.
void FollowGameLanguage();

/// The language tag of the desktop's preferred locale ("zh-Hant-TW", "en-US"), "" if unknown.
std::string DesktopLocaleTag();
/// Language and region as a tag, with the script named for Chinese ("zh", "TW" gives "zh-Hant-TW").
std::string ChineseScriptTag(const std::string& language, const std::string& country);

}  // namespace tw
