#pragma once
// The one way the game turns JSON text into a Json::Value: layouts, settings,
// SDK payloads and server answers all come through here. Each caller states
// the dialect it has always read; whatever the text holds (too deep, too big,
// truncated, not JSON at all), the answer is false with a reason, never an
// exception and never a half-read value.

#include <json/value.h>

#include <string>
#include <string_view>

namespace tw {

/// How a JSON text may deviate from plain JSON, and how deep it may nest.
struct JsonRules {
    /// Arrays and objects nested deeper than this are refused ("[]" is depth 1).
    static constexpr int kDefaultMaxDepth = 256;

    bool comments = false;  ///< "//" and "/* */" comments
    /// 'name': 'text' as well as "name": "text" (the server's wire format).
    bool singleQuotes = false;
    bool rejectDuplicateKeys = false;  ///< otherwise the later value of a name wins
    bool rejectTrailingText = false;   ///< anything but white space after the value
    int maxDepth = kDefaultMaxDepth;
};

/// Parses text into *out. False with the reason in *error (when given) and
/// *out null when the text is not one JSON value under these rules.
bool ParseJsonText(std::string_view text, Json::Value* out, std::string* error,
                   const JsonRules& rules);

/// The lenient dialect of the SDK's settings and payloads and of the servers' answers:
/// comments and single-quoted names and strings, nothing after the value.
inline constexpr JsonRules kLenientJson{
    .comments = true, .singleQuotes = true, .rejectTrailingText = true};

/// Parses text in that dialect; null (with the reason in *error, when given) on failure.
Json::Value ParseLenientJson(std::string_view text, std::string* error = nullptr);

}  // namespace tw
