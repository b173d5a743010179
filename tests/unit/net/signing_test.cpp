/*
 * Covers both halves of the signed exchange with the server. SignForm sorts a form by key, hashes
 * the raw values followed by the secret key, and returns the escaped query with the digest at its
 * end. CheckAnswer takes a body and checksum joined by "|&&|", verifies them and only then parses
 * the body, reporting the outcome through an AnswerFault. MakeAnswer builds correctly signed
 * answers, which the failure cases then damage or sign with different inputs.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/Crypto.h"
#include "net/Signing.h"

namespace tw {
namespace {

constexpr const char* kKey = "abcdefghij0123456789!";

TEST(SignForm, SortsByKeyAndSignsValuesThenKey) {
    Form form{{"time", "1700004321"}, {"sid", "3"}, {"uid", "s21057"}};
    std::string query = SignForm(form, {}, kKey);
    // Sorting gives sid, time, uid, so the digest covers "3", "1700004321", "s21057" and the key,
    // run together. The names themselves are not hashed.
    EXPECT_EQ(query, "&sid=3&time=1700004321&uid=s21057&sign=" +
                         Md5Hex(std::string("3") + "1700004321" + "s21057" + kKey));
}

TEST(SignForm, EscapesValuesInTheQueryButSignsThemRaw) {
    // Contains the characters that would break a query, plus one of three bytes. The digest is
    // taken before escaping, so the receiver must unescape a value before checking it.
    const std::string raw = "a&b=c d+e%f 你";
    Form form{{"time", "5"}, {"nickname", raw}};
    std::string query = SignForm(form, {}, kKey);
    EXPECT_EQ(query,
              "&nickname=a%26b%3Dc+d%2Be%25f+%E4%BD%A0&time=5&sign=" + Md5Hex(raw + "5" + kKey));
}

TEST(SignForm, AFilteredEntryIsSignedButLeftOutOfTheQuery) {
    // gamedata_data sorts first, so "BLOB" leads the hashed text although the query starts with
    // mname.
    Form form{{"time", "9"}, {"gamedata_data", "BLOB"}, {"mname", "ann"}};
    std::string query = SignForm(form, {"gamedata_data"}, kKey);
    EXPECT_EQ(query, "&mname=ann&time=9&sign=" + Md5Hex(std::string("BLOB") + "ann" + "9" + kKey));
}

TEST(SignForm, EmptyValuesStillTravel) {
    Form form{{"time", "1"}, {"token", ""}};
    EXPECT_EQ(SignForm(form, {}, kKey), "&time=1&token=&sign=" + Md5Hex(std::string("1") + kKey));
}

TEST(DictionarySortForm, OrdersByPlainCharacterOrder) {
    Form form{{"pmtype", "1"},        {"end", "2"},          {"gamedata_pid", "3"},
              {"gamedata_bag2", "4"}, {"gamedata_bag", "5"}, {"ext1", "6"}};
    DictionarySortForm(form);
    std::string keys;
    for (auto& [k, v] : form) {
        keys += k + ",";
    }
    // A name that is the beginning of another sorts before it, as gamedata_bag does before
    // gamedata_bag2. Both sides must agree on this order or their digests differ.
    EXPECT_EQ(keys, "end,ext1,gamedata_bag,gamedata_bag2,gamedata_pid,pmtype,");
}

TEST(CheckAnswer, AcceptsABodyWithTheRightChecksum) {
    AnswerFault fault;
    // The number 77 enters the checksum, so an answer made for one number fails for another; the
    // table of faults below tries 6 against 5.
    Json::Value v =
        CheckAnswer(MakeAnswer("{\"code\":1,\"t\":\"tok\"}", 77, kKey), 77, kKey, fault);
    EXPECT_EQ(fault, AnswerFault::Ok);
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v["code"].asInt(), 1);
    EXPECT_EQ(v["t"].asString(), "tok");
}

TEST(CheckAnswer, WrapsABareArrayIntoList) {
    AnswerFault fault;
    Json::Value v = CheckAnswer(MakeAnswer("[1,2]", 5, kKey), 5, kKey, fault);
    EXPECT_EQ(fault, AnswerFault::Ok);
    // Callers can read an object in either case, with a bare array found under "list".
    ASSERT_TRUE(v["list"].isArray());
    ASSERT_EQ(v["list"].size(), 2u);
    EXPECT_EQ(v["list"][0].asInt(), 1);
    EXPECT_EQ(v["list"][1].asInt(), 2);
}

TEST(CheckAnswer, ReadsSingleQuotedNamesAndStrings) {
    AnswerFault fault;
    Json::Value v = CheckAnswer(MakeAnswer("{'code':1,'secret':'x y'}", 5, kKey), 5, kKey, fault);
    EXPECT_EQ(fault, AnswerFault::Ok);
    EXPECT_EQ(v["secret"].asString(), "x y");
}

TEST(CheckAnswer, RefusesMalformedAnswersWithTheirFault) {
    const std::string good = MakeAnswer("{\"code\":1}", 5, kKey);
    // Skips the four characters of the separator, leaving the checksum that the cases below attach
    // to other bodies.
    const std::string sum = good.substr(good.find("|&&|") + 4);
    struct Case {
        std::string answer;
        AnswerFault fault;
    };
    // The checks run in the order shape, checksum, JSON. The Json cases are correctly signed so
    // that they get as far as the parser. Balanced brackets 1000 or 300 deep are well-formed, yet
    // nesting that deep is refused.
    const Case cases[] = {
        {"", AnswerFault::Empty},
        {"{\"code\":1}", AnswerFault::Shape},
        {"{\"code\":1}|&&||&&|", AnswerFault::Shape},
        {"|&&|" + sum, AnswerFault::Shape},
        {good + "|&&|extra", AnswerFault::Shape},
        {"{\"code\":2}|&&|" + sum, AnswerFault::Checksum},
        {MakeAnswer("{\"code\":1}", 6, kKey), AnswerFault::Checksum},
        {MakeAnswer("{\"code\":1}", 5, "another-key-012345678"), AnswerFault::Checksum},
        {MakeAnswer("{code:1", 5, kKey), AnswerFault::Json},
        {MakeAnswer("42", 5, kKey), AnswerFault::Json},
        {MakeAnswer("\"text\"", 5, kKey), AnswerFault::Json},
        {MakeAnswer(std::string(1000, '{'), 5, kKey), AnswerFault::Json},
        {MakeAnswer(std::string(1000, '[') + std::string(1000, ']'), 5, kKey), AnswerFault::Json},
        {MakeAnswer("{\"code\":1,\"list\":" + std::string(300, '[') + std::string(300, ']') + "}",
                    5, kKey),
         AnswerFault::Json},
    };
    for (const auto& c : cases) {
        // Left unset on purpose of the call: CheckAnswer has to write it on success and failure
        // alike.
        AnswerFault fault;
        Json::Value v = CheckAnswer(c.answer, 5, kKey, fault);
        EXPECT_EQ(fault, c.fault) << c.answer;
        EXPECT_TRUE(v.isNull()) << c.answer;
        EXPECT_STRNE(AnswerFaultText(fault), "");
    }
}

TEST(CheckAnswer, EmptyPiecesAroundSeparatorsAreDropped) {
    AnswerFault fault;
    std::string answer = MakeAnswer("{\"code\":1}", 5, kKey);
    // Dropping the empty ends leaves body and checksum, the two pieces required. The same rule
    // makes a body followed by two bare separators a Shape fault, since one piece remains.
    Json::Value v = CheckAnswer("|&&|" + answer + "|&&|", 5, kKey, fault);
    EXPECT_EQ(fault, AnswerFault::Ok);
    EXPECT_EQ(v["code"].asInt(), 1);
}

}  // namespace
}  // namespace tw
