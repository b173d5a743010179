/*
 * Turns a player record into text and back. Encoding wraps the record with a format number, writes
 * compact JSON, gzips it and encodes it as Base64. Decoding undoes these steps in reverse and
 * stops at the first failure.
 */
#include "net/SaveBlob.h"

#include "net/Crypto.h"
#include "net/Signing.h"

namespace tw {

namespace {
constexpr const char* kKey = "gamedata_data";
constexpr int kFormat = 1;
}  // namespace

std::string EncodeSaveBlob(const Json::Value& record) {
    Json::Value document(Json::objectValue);
    document["format"] = kFormat;
    document[kKey] = record;
    auto compressed = GzipCompress(WriteCompactJson(document));
    // Empty text means that compression failed; DecodeSaveBlob rejects it.
    return compressed ? Base64Encode(*compressed) : std::string();
}

bool DecodeSaveBlob(const std::string& blob, Json::Value& record, std::string& error) {
    if (blob.empty()) {
        error = "the save blob is empty";
        return false;
    }
    auto bytes = Base64Decode(blob);
    if (!bytes) {
        error = "the save blob is not Base64 text";
        return false;
    }
    auto text = GzipDecompress(*bytes);
    if (!text) {
        error = "the save blob is not gzip data";
        return false;
    }
    std::string parseError;
    Json::Value document = ParseLenientJson(*text, &parseError);
    if (!document.isObject() || !document.isMember(kKey)) {
        error = "the save blob holds no save document";
        return false;
    }
    // A missing format number is accepted, but one that is present must equal kFormat.
    if (document.isMember("format") && document["format"] != kFormat) {
        error = "the save document has an unknown format";
        return false;
    }
    record = document[kKey];
    return true;
}

}  // namespace tw
