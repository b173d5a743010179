/*
 * Tests the text form in which a record is saved. EncodeSaveBlob puts the record under
 * "gamedata_data" in a JSON document, gzips that and encodes it as Base64; DecodeSaveBlob undoes
 * the steps in reverse. The failure cases damage different layers and expect an error text and an
 * untouched record.
 */
#include <gtest/gtest.h>

#include "net/Crypto.h"
#include "net/SaveBlob.h"
#include "net/Signing.h"

namespace tw {
namespace {

Json::Value SampleRecord() {
    Json::Value r(Json::objectValue);
    r["UserName"] = "guest-8f2a";
    r["brainPower"] = 112.5;
    r["curLanguage"] = 2;
    r["NickName"] = "小明 & co";
    r["isVip"] = false;
    return r;
}

TEST(SaveBlob, RoundTripsTheRecord) {
    std::string blob = EncodeSaveBlob(SampleRecord());
    Json::Value back;
    std::string error;
    ASSERT_TRUE(DecodeSaveBlob(blob, back, error)) << error;
    EXPECT_EQ(back, SampleRecord());
}

TEST(SaveBlob, IsBase64OfAGzipDocumentHoldingTheRecordUnderItsKey) {
    std::string blob = EncodeSaveBlob(SampleRecord());
    // Unpacks by hand rather than with DecodeSaveBlob, so a format change made in both directions
    // at once would still fail.
    auto bytes = Base64Decode(blob);
    ASSERT_TRUE(bytes.has_value());
    auto text = GzipDecompress(*bytes);
    ASSERT_TRUE(text.has_value());
    Json::Value doc = ParseLenientJson(*text);
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(doc["gamedata_data"], SampleRecord());
}

TEST(SaveBlob, CorruptBlobsAreErrorsAndLeaveTheRecordAlone) {
    std::string good = EncodeSaveBlob(SampleRecord());
    std::string flipped = good;
    // Picks a letter that differs from the one present, so the blob really changes yet remains
    // valid Base64. The damage has to be caught further in.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    const std::string cases[] = {
        "",
        "!!!not base64!!!",
        Base64Encode("plain bytes, no gzip"),
        good.substr(0, good.size() / 2),
        flipped,
        Base64Encode(*GzipCompress("{\"other\":1}")),
        Base64Encode(*GzipCompress("not json")),
        Base64Encode(*GzipCompress("{\"format\":99,\"gamedata_data\":{}}")),
    };
    for (const std::string& blob : cases) {
        // A string no decoded record would equal, so any write to the output is visible.
        Json::Value record = "untouched";
        std::string error;
        EXPECT_FALSE(DecodeSaveBlob(blob, record, error)) << blob;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(record.asString(), "untouched");
    }
}

}  // namespace
}  // namespace tw
