// JSON text to values, for every reader in the game.
//
// What it guarantees:
// - No exception leaves ParseJsonText: the JSON library throws when nesting
//   passes its stack limit, and allocation can fail on a huge text; both
//   become a false answer with a reason.
// - The depth limit is exact and checked before the library recurses: a
//   linear scan counts brackets outside strings and comments and refuses the
//   text at the first one past the limit. The library's own stack limit sits
//   just above it, so a text the scan misreads (it can only misread invalid
//   JSON) still ends in an error rather than deep recursion.
// - On failure the output value is null, so a caller that only checks the
//   type of the result never sees a half-read document.
// - Readers are made once per dialect and thread (making one costs more than
//   reading a typical server answer); a reader starts afresh on every parse,
//   also after one that threw.

#include "engine/Json.h"

#include <json/reader.h>

#include <exception>
#include <map>
#include <memory>
#include <new>
#include <tuple>

namespace tw {

namespace {

/// Skips a quoted string starting at text[i] (the opening quote); returns the
/// index after the closing quote, or text.size() when it never closes.
size_t SkipString(std::string_view text, size_t i) {
    const char quote = text[i];
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == quote)
            return i + 1;
    }
    return text.size();
}

/// Skips a comment starting at text[i] ('/'); returns the index after it, or
/// i + 1 when the slash opens no comment.
size_t SkipComment(std::string_view text, size_t i) {
    if (i + 1 >= text.size())
        return i + 1;
    if (text[i + 1] == '/') {
        size_t end = text.find('\n', i + 2);
        return end == std::string_view::npos ? text.size() : end + 1;
    }
    if (text[i + 1] == '*') {
        size_t end = text.find("*/", i + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    return i + 1;
}

/// True when arrays and objects in text nest no deeper than maxDepth.
bool WithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        switch (text[i]) {
            case '"':
            case '\'':
                i = SkipString(text, i);
                continue;
            case '/':
                i = SkipComment(text, i);
                continue;
            case '[':
            case '{':
                if (++depth > maxDepth)
                    return false;
                break;
            case ']':
            case '}':
                if (depth > 0)
                    --depth;
                break;
            default:
                break;
        }
        ++i;
    }
    return true;
}

Json::CharReader& ReaderFor(const JsonRules& rules, int maxDepth) {
    using Key = std::tuple<bool, bool, bool, bool, int>;
    thread_local std::map<Key, std::unique_ptr<Json::CharReader>> readers;
    auto& reader = readers[Key{rules.comments, rules.singleQuotes, rules.rejectDuplicateKeys,
                               rules.rejectTrailingText, maxDepth}];
    if (!reader) {
        Json::CharReaderBuilder builder;
        builder["allowComments"] = rules.comments;
        builder["collectComments"] = false;
        builder["allowSingleQuotes"] = rules.singleQuotes;
        builder["rejectDupKeys"] = rules.rejectDuplicateKeys;
        builder["failIfExtra"] = rules.rejectTrailingText;
        builder["stackLimit"] = maxDepth + 2;
        reader.reset(builder.newCharReader());
    }
    return *reader;
}

}  // namespace

bool ParseJsonText(std::string_view text, Json::Value* out, std::string* error,
                   const JsonRules& rules) {
    auto fail = [&](std::string why) {
        *out = Json::Value();
        if (error)
            *error = std::move(why);
        return false;
    };
    const int maxDepth = rules.maxDepth < 1 ? 1 : rules.maxDepth;
    if (!WithinDepth(text, maxDepth))
        return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        Json::CharReader& reader = ReaderFor(rules, maxDepth);
        Json::Value value;
        std::string errors;
        if (!reader.parse(text.data(), text.data() + text.size(), &value, &errors))
            return fail(errors.empty() ? "not JSON" : errors);
        *out = std::move(value);
        return true;
    } catch (const std::bad_alloc&) {
        return fail("too large to read (" + std::to_string(text.size()) + " bytes)");
    } catch (const std::exception& e) {
        return fail(std::string("cannot be read: ") + e.what());
    } catch (...) {
        return fail("cannot be read");
    }
}

Json::Value ParseLenientJson(std::string_view text, std::string* error) {
    Json::Value value;
    ParseJsonText(text, &value, error, kLenientJson);
    return value;
}

}  // namespace tw
