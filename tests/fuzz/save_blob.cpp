// The save blob of the server copy. Whatever text the server sends, opening it
// ends in a record object or in a reason; a record that reads as a player record
// writes and reads back as itself.
//
// Input: byte 0 says how far the harness wraps the rest, so that mutations reach
// every layer: 0 the rest is the blob text; 1 the rest is the compressed bytes
// (the harness writes them as Base64); 2 the rest is the save document (the
// harness compresses it and writes it as Base64).

#include "FuzzSupport.h"
#include "data/PlayerData.h"
#include "data/RecordJson.h"
#include "net/Crypto.h"
#include "net/SaveBlob.h"

using namespace tw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const uint8_t mode = in.U8() % 3;
    std::string blob = in.Rest();
    if (mode == 1) {
        blob = Base64Encode(blob);
    } else if (mode == 2) {
        auto compressed = GzipCompress(blob);
        fuzz::Check(compressed.has_value(), "a document cannot be compressed");
        blob = Base64Encode(*compressed);
    }
    Json::Value record(Json::objectValue);
    record["untouched"] = true;
    std::string error;
    if (!DecodeSaveBlob(blob, record, error)) {
        fuzz::Check(!error.empty(), "a refused blob gives no reason");
        fuzz::Check(record.isMember("untouched"), "a refused blob changed the record");
        return 0;
    }
    PlayerData player;
    if (!PlayerDataFromJson(record, player, error)) {
        return 0;
    }
    Json::Value again;
    fuzz::Check(DecodeSaveBlob(EncodeSaveBlob(PlayerDataToJson(player)), again, error),
                "a record's own blob does not open");
    PlayerData back;
    fuzz::Check(PlayerDataFromJson(again, back, error), "a record's own blob holds no record");
    fuzz::Check(back == player, "a record does not come back from its blob as it went in");
    return 0;
}
