#pragma once
// The save blob: the player record stored in a save document under the key
// "gamedata_data", gzip-compressed (real gzip framing) and written as Base64
// text. Only this client reads the document back.

#include <json/value.h>

#include <string>

namespace tw {

/// The Base64 text of the gzip-compressed save document holding `record`.
std::string EncodeSaveBlob(const Json::Value& record);

/// Opens a blob and gives the record stored under "gamedata_data". False with
/// `error` set (and `record` untouched) when the text is not Base64, the bytes
/// are not one whole gzip member, or the document is not a save document.
bool DecodeSaveBlob(const std::string& blob, Json::Value& record, std::string& error);

}  // namespace tw
