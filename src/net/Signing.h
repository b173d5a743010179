#pragma once
// Request signatures and answer checks shared by every server call.
//
// A request's parameters are signed over their raw values in ascending key
// order followed by the signing key; the keys themselves are not signed. An
// answer is "body|&&|checksum" where checksum = md5(body + request time + key).

#include <json/value.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Json.h"  // ParseLenientJson, the dialect of the answers

namespace tw {

/// A request's parameters in the order they were added (text to text).
using Form = std::vector<std::pair<std::string, std::string>>;

/// Reorders the entries ascending by key (plain byte order, stable for equal keys).
void DictionarySortForm(Form& form);

/// The signed query text: "&k=v" per entry not in `filter` (values escaped),
/// then "&sign=" + md5 of every raw value in key order followed by `key`.
std::string SignForm(Form form, const std::vector<std::string>& filter, std::string_view key);

/// Why an answer was refused, or Ok.
enum class AnswerFault { Ok, Empty, Shape, Checksum, Json };

/// The fixed log text of a refused answer.
const char* AnswerFaultText(AnswerFault fault);

/// Checks and parses an answer. Gives a JSON object, or null with `fault` set
/// when the answer is empty, not two non-empty pieces around "|&&|", carries
/// a wrong checksum, or is not a JSON object (a bare array becomes {"list": array}).
Json::Value CheckAnswer(std::string_view result, int64_t time, std::string_view key,
                        AnswerFault& fault);

/// Builds an answer as the servers do (used by the development server and tests).
std::string MakeAnswer(std::string_view body, int64_t time, std::string_view key);

/// Writes JSON compactly on one line.
std::string WriteCompactJson(const Json::Value& value);

}  // namespace tw
