/*
 * Pins down the MD5, URL-escaping, Base64 and gzip helpers by feeding them fixed inputs. Encoders
 * are compared with exact expected text and then read back through their decoders, so a mistake
 * made alike in both directions still shows. Decoders signal refusal with an empty optional, which
 * the refusal tests check through has_value(). The gzip output is also handed to the system's own
 * gzip, which shares none of the round trip's assumptions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "net/Crypto.h"

namespace tw {
namespace {

TEST(Md5Hex, MatchesTheReferenceVectors) {
    struct Case {
        const char* text;
        const char* digest;
    };
    // RFC 1321, appendix A.5.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
    }
}

TEST(UrlEscape, EscapesReservedBytesAndSpaceAsPlus) {
    struct Case {
        std::string raw, escaped;
    };
    const Case cases[] = {
        {"a&b", "a%26b"},
        {"k=v", "k%3Dv"},
        {"two words", "two+words"},
        {"1+1", "1%2B1"},
        {"100%", "100%25"},
        {"é", "%C3%A9"},
        {"你好", "%E4%BD%A0%E5%A5%BD"},
        {"Az09-_.~", "Az09-_.~"},
        {"/?#", "%2F%3F%23"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UrlEscape(c.raw), c.escaped) << c.raw;
        // The table is run backwards too. A space travels as '+', so a real plus has to be escaped
        // or it would come back as a space: "1+1" becomes "1%2B1" and returns as "1+1".
        EXPECT_EQ(UrlUnescape(c.escaped), c.raw) << c.escaped;
    }
}

TEST(UrlUnescape, RefusesBrokenEscapes) {
    // In order: no digits after the percent sign, one digit, two characters that are not hex, and
    // a bad second digit after valid text.
    for (const char* bad : {"%", "%4", "%zz", "ab%G1"}) {
        EXPECT_FALSE(UrlUnescape(bad).has_value()) << bad;
    }
}

TEST(Base64, EncodesAndDecodesTheReferenceVectors) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [raw, text] : cases) {
        EXPECT_EQ(Base64Encode(raw), text);
        EXPECT_EQ(Base64Decode(text), raw);
    }
    // Holds all 256 byte values, zero included, so neither direction may treat the data as a C
    // string. 256 is 85 groups of three plus one byte, so padding is exercised as well.
    std::string binary;
    for (int i = 0; i < 256; ++i) {
        binary += static_cast<char>(i);
    }
    EXPECT_EQ(Base64Decode(Base64Encode(binary)), binary);
}

TEST(Base64, RefusesTextThatIsNotBase64) {
    // A character outside the alphabet, two lengths that leave a single stray character, data
    // after the padding, and a control byte at the end.
    for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg==Zg", "Zm9v\x01"}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

TEST(Gzip, RoundTripsAndWritesRealGzipFraming) {
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text += "line " + std::to_string(i) + " of the record\n";
    }
    auto packed = GzipCompress(text);
    ASSERT_TRUE(packed.has_value());
    // A gzip member has at least a 10-byte header and an 8-byte trailer. Stopping here also keeps
    // the indexing below in range.
    ASSERT_GE(packed->size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>((*packed)[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>((*packed)[1]), 0x8b);
    EXPECT_LT(packed->size(), text.size());
    EXPECT_EQ(GzipDecompress(*packed), text);

    // The system's gzip opens it.
    std::string path = ::testing::TempDir() + "/tw_gzip_check.gz";
    {
        // The inner scope closes the stream, so the bytes are on disk before gzip opens the file.
        std::ofstream out(path, std::ios::binary);
        out.write(packed->data(), static_cast<std::streamsize>(packed->size()));
    }
    std::string command = "gzip -dc '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string unpacked;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        unpacked.append(buffer, n);
    }
    // gzip exits with a non-zero status when it finds the data damaged, so this checks more than
    // the text does.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(unpacked, text);
}

TEST(Gzip, RefusesDamagedData) {
    auto packed = GzipCompress("a record worth keeping, a record worth keeping");
    ASSERT_TRUE(packed.has_value());
    // The last eight bytes are the CRC and then the length, four each. Cutting five removes the
    // length and one CRC byte, while size - 6 below lands inside the CRC.
    std::string truncated = packed->substr(0, packed->size() - 5);
    std::string badCrc = *packed;
    badCrc[badCrc.size() - 6] ^= 0x55;
    std::string trailing = *packed + "extra";
    for (const std::string& bad :
         {std::string(), std::string("not gzip at all"), truncated, badCrc, trailing}) {
        EXPECT_FALSE(GzipDecompress(bad).has_value()) << bad.size();
    }
}

TEST(Gzip, RefusesOutputBeyondTheLimit) {
    auto packed = GzipCompress(std::string(100000, 'x'));
    ASSERT_TRUE(packed.has_value());
    // The limit applies to the unpacked size: the packed input is the same in both calls, and
    // 100000 bytes exceed 1000 but fit in 200000.
    EXPECT_FALSE(GzipDecompress(*packed, 1000).has_value());
    EXPECT_TRUE(GzipDecompress(*packed, 200000).has_value());
}

}  // namespace
}  // namespace tw
