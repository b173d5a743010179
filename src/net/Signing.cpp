/*
 * Builds signed request queries and checks signed answers. Both signatures are MD5 over the
 * content followed by the key. MakeAnswer produces what CheckAnswer accepts, so their separator
 * and hash order must change together.
 */
#include "net/Signing.h"

#include <json/writer.h>

#include <algorithm>

#include "engine/Json.h"
#include "net/Crypto.h"

namespace tw {

void DictionarySortForm(Form& form) {
    // A stable sort keeps fields of equal name in their given order, so the signature is
    // repeatable.
    std::stable_sort(form.begin(), form.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Fields b=2 and a=1 with key "K" give "&a=1&b=2&sign=" and the MD5 of "12K". Values are signed
// unescaped, and filtered fields leave the query but still count in the signature.
std::string SignForm(Form form, const std::vector<std::string>& filter, std::string_view key) {
    DictionarySortForm(form);
    std::string query;
    std::string signText;
    for (const auto& [name, value] : form) {
        bool filtered = std::find(filter.begin(), filter.end(), name) != filter.end();
        if (!filtered) {
            query += '&';
            query += name;
            query += '=';
            query += UrlEscape(value);
        }
        signText += value;
    }
    signText += key;
    query += "&sign=";
    query += Md5Hex(signText);
    return query;
}

const char* AnswerFaultText(AnswerFault fault) {
    switch (fault) {
        case AnswerFault::Ok:
            return "";
        case AnswerFault::Empty:
            return "Http_to_JObject 结果为空";
        case AnswerFault::Shape:
            return "Http_to_JObject 错误";
        case AnswerFault::Checksum:
            return "Http_to_JObject 校验失败";
        case AnswerFault::Json:
            return "Http_to_JObject 解析失败";
    }
    return "";
}

std::string WriteCompactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

Json::Value CheckAnswer(std::string_view result, int64_t time, std::string_view key,
                        AnswerFault& fault) {
    fault = AnswerFault::Ok;
    if (result.empty()) {
        fault = AnswerFault::Empty;
        return Json::Value();
    }
    static constexpr std::string_view kSeparator = "|&&|";
    std::string_view pieces[2];
    size_t count = 0;
    size_t start = 0;
    // Empty pieces are skipped, so a leading or trailing separator does no harm. Counting goes on
    // past two, so a third piece is rejected as Shape.
    while (start <= result.size()) {
        size_t at = result.find(kSeparator, start);
        size_t end = at == std::string_view::npos ? result.size() : at;
        if (end > start) {
            if (count < 2) {
                pieces[count] = result.substr(start, end - start);
            }
            ++count;
        }
        if (at == std::string_view::npos) {
            break;
        }
        start = at + kSeparator.size();
    }
    if (count != 2) {
        fault = AnswerFault::Shape;
        return Json::Value();
    }
    std::string_view body = pieces[0];
    // Body "{}" with time 5 and key "K" is hashed as "{}5K", so an answer made for another time
    // fails.
    std::string checked(body);
    checked += std::to_string(time);
    checked += key;
    if (Md5Hex(checked) != pieces[1]) {
        fault = AnswerFault::Checksum;
        return Json::Value();
    }
    Json::Value value;
    // Callers get an object in every good case: "[1,2]" becomes {'list':[1,2]}, whose single
    // quotes need the lenient parser. The body cannot be empty here, so front() is valid.
    if (body.front() == '[') {
        std::string wrapped = "{'list':";
        wrapped += body;
        wrapped += '}';
        value = ParseLenientJson(wrapped);
    } else {
        value = ParseLenientJson(body);
    }
    if (!value.isObject()) {
        fault = AnswerFault::Json;
        return Json::Value();
    }
    return value;
}

std::string MakeAnswer(std::string_view body, int64_t time, std::string_view key) {
    std::string checked(body);
    checked += std::to_string(time);
    checked += key;
    std::string out(body);
    out += "|&&|";
    out += Md5Hex(checked);
    return out;
}

}  // namespace tw
