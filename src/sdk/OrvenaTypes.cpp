/*
 * Builds JSON text, order numbers and event names for the SDK, and parses two kinds of record
 * back. The ToJson() methods feed their fields through ObjectWriter, which keeps the member order
 * and escapes string values with JsonEscape(). Order::FromJson() fills gaps with empty strings,
 * whereas ParseCashOutResponse() rejects the whole answer for one bad member. Order numbers join
 * local-time ticks to a random tail, and the event names are constants plus a table that lists
 * them.
 */
#include "sdk/OrvenaTypes.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <random>

#include <json/json.h>

#include "engine/Json.h"
#include "sdk/OrvenaSettings.h"

namespace OrvenaSDK {

namespace {

// Writes {"a":"x","b":1} in the order the fields are added; JsonCpp's own
// writer sorts members by name, which the SDK's format does not allow.
class ObjectWriter {
public:
    // Escapes the value but not the name, so names must be plain literals. Returning *this allows
    // a chain on a temporary, which lives until Done() has returned its own string.
    ObjectWriter& Str(std::string_view name, std::string_view value) {
        Name(name);
        out_ += '"';
        out_ += JsonEscape(value);
        out_ += '"';
        return *this;
    }
    // The literal goes in unquoted and unchecked, so the caller must pass text that is already a
    // JSON value, such as a number.
    ObjectWriter& Raw(std::string_view name, std::string_view literal) {
        Name(name);
        out_ += literal;
        return *this;
    }
    std::string Done() { return out_ + '}'; }

private:
    void Name(std::string_view name) {
        // A size of 1 means only the opening brace is there, so the first member gets no comma
        // before it.
        out_ += out_.size() == 1 ? "\"" : ",\"";
        out_ += name;
        out_ += "\":";
    }
    std::string out_ = "{";
};

}  // namespace

std::string_view EventValueName(EventValue value) {
    switch (value) {
        case EventValue::ENTER:
            return "ENTER";
        case EventValue::PASS:
            return "PASS";
        case EventValue::FAIL:
            return "FAIL";
    }
    // Reached only by a value outside the enumerators handled above, which then counts as ENTER.
    // Having no default case lets compilers warn when a new enumerator is not handled.
    return "ENTER";
}

std::string JsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Plain char may be signed, and UTF-8 bytes from 0x80 up would then be negative and pass
        // the < 0x20 test below. Through u they fail it and are copied unchanged.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (u < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[u >> 4];
                    out += hex[u & 0xf];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Gives the shortest text that reads back as the same double: 10.0 gives 10. to_chars takes the
// exponent form when that is shorter, so 100000 comes out as 1e+05, still a valid JSON number.
std::string ShortestDecimal(double value) {
    if (value == 0) {
        return "0";  // also turns -0 into "0"
    }
    // The shortest form of a double needs at most 24 characters, so the buffer can't run out.
    // to_chars adds no terminator, hence the use of res.ptr as the end.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Puts one zero before values from 0 up to, but not including, 10: 7 gives 07, 9.5 gives 09.5 and
// 0 gives 00, while 10 and -3 stay as they are.
std::string PositionSuffix(double position) {
    std::string text = ShortestDecimal(position);
    return position < 10 && position >= 0 ? "0" + text : text;
}

// ---- records ----------------------------------------------------------------

OrvenaConfigIS::OrvenaConfigIS() {
    // Copies the Android tokens as they are now, so later setter calls don't reach this record.
    // This may be the call that first loads the settings.
    const OrvenaSettings& s = OrvenaSettings::Instance();
    adjust_token = s.andAdjustToken();
    event_adv_token = s.andEventAdvToken();
    event_active_token = s.andEventActiveToken();
    appkey = s.andAppkey();
    tapjoy_sdkkey = s.andTapjoykey();
}

// The parameters are all strings, so the compiler can't catch swapped arguments. tapjoy_offerwall
// is not among them, yet ToJson() writes it.
OrvenaConfigIS::OrvenaConfigIS(std::string adjustToken, std::string eventAdvToken,
                               std::string eventActiveToken, std::string appKey,
                               std::string tapjoySdkKey)
    : adjust_token(std::move(adjustToken)),
      event_adv_token(std::move(eventAdvToken)),
      event_active_token(std::move(eventActiveToken)),
      appkey(std::move(appKey)),
      tapjoy_sdkkey(std::move(tapjoySdkKey)) {}

std::string OrvenaConfigIS::ToJson() const {
    return ObjectWriter()
        .Str("adjust_token", adjust_token)
        .Str("event_adv_token", event_adv_token)
        .Str("event_active_token", event_active_token)
        .Str("appkey", appkey)
        .Str("tapjoy_sdkkey", tapjoy_sdkkey)
        .Str("tapjoy_offerwall", tapjoy_offerwall)
        .Done();
}

// rewordVideo and interstitialId come between appKey and tapjoySdkKey, so an argument list for
// OrvenaConfigIS can't be carried over by position.
OrvenaConfigMAX::OrvenaConfigMAX(std::string adjustToken, std::string eventAdvToken,
                                 std::string eventActiveToken, std::string appKey,
                                 std::string rewordVideo, std::string interstitialId,
                                 std::string tapjoySdkKey, std::string ironsourceAppKey)
    : adjust_token(std::move(adjustToken)),
      event_adv_token(std::move(eventAdvToken)),
      event_active_token(std::move(eventActiveToken)),
      appkey(std::move(appKey)),
      rewordvideo(std::move(rewordVideo)),
      interstitial(std::move(interstitialId)),
      tapjoy_sdkkey(std::move(tapjoySdkKey)),
      ironsource_appkey(std::move(ironsourceAppKey)) {}

// The order of the calls is the order of the members in the text, so a new field's place in the
// chain matters. Empty fields are written as "" and not left out.
std::string OrvenaConfigMAX::ToJson() const {
    return ObjectWriter()
        .Str("adjust_token", adjust_token)
        .Str("event_adv_token", event_adv_token)
        .Str("event_active_token", event_active_token)
        .Str("appkey", appkey)
        .Str("rewordvideo", rewordvideo)
        .Str("interstitial", interstitial)
        .Str("tapjoy_sdkkey", tapjoy_sdkkey)
        .Str("tapjoy_offerwall", tapjoy_offerwall)
        .Str("ironsource_appkey", ironsource_appkey)
        .Done();
}

OrvenaConfig::OrvenaConfig(std::string adjustToken, std::string eventAdvToken,
                           std::string eventActiveToken, std::string toponAppId,
                           std::string toponAppKey, std::string toponRewordVideo,
                           std::string toponInterstitial, std::string tapjoySdkKey,
                           std::string ironsourceAppKey)
    : adjust_token(std::move(adjustToken)),
      event_adv_token(std::move(eventAdvToken)),
      event_active_token(std::move(eventActiveToken)),
      topon_appid(std::move(toponAppId)),
      topon_appkey(std::move(toponAppKey)),
      topon_rewordvideo(std::move(toponRewordVideo)),
      topon_interstitial(std::move(toponInterstitial)),
      tapjoy_sdkkey(std::move(tapjoySdkKey)),
      ironsource_appkey(std::move(ironsourceAppKey)) {}

std::string OrvenaConfig::ToJson() const {
    return ObjectWriter()
        .Str("adjust_token", adjust_token)
        .Str("event_adv_token", event_adv_token)
        .Str("event_active_token", event_active_token)
        .Str("topon_appid", topon_appid)
        .Str("topon_appkey", topon_appkey)
        .Str("topon_rewordvideo", topon_rewordvideo)
        .Str("topon_interstitial", topon_interstitial)
        .Str("tapjoy_sdkkey", tapjoy_sdkkey)
        .Str("tapjoy_offerwall", tapjoy_offerwall)
        .Str("ironsource_appkey", ironsource_appkey)
        .Done();
}

std::string Order::ToJson() const {
    return ObjectWriter()
        .Str("productId", productId)
        .Str("devOrderCode", devOrderCode)
        .Str("serverName", serverName)
        .Str("user", user)
        .Str("devParams", devParams)
        .Done();
}

// Strict about the root but not the members: anything other than an object gives nullopt, while a
// missing member or one of another type becomes an empty string. A devOrderCode of 12 without
// quotes thus reads as "".
std::optional<Order> Order::FromJson(std::string_view json) {
    Json::Value root = tw::ParseLenientJson(json);
    if (!root.isObject()) {
        return std::nullopt;
    }
    auto str = [&root](const char* name) {
        const Json::Value& v = root[name];
        return v.isString() ? v.asString() : std::string();
    };
    Order o;
    o.productId = str("productId");
    o.devOrderCode = str("devOrderCode");
    o.serverName = str("serverName");
    o.user = str("user");
    o.devParams = str("devParams");
    return o;
}

// Numbers go through Raw() to appear unquoted. ShortestDecimal() writes an amount of 5.0 as 5,
// where std::to_string would give 5.000000.
std::string CashOutData::ToJson() const {
    return ObjectWriter()
        .Str("country", country)
        .Str("abbr", abbr)
        .Raw("amount", ShortestDecimal(amount))
        .Raw("gold", std::to_string(gold))
        .Raw("days", std::to_string(days))
        .Raw("watch", std::to_string(watch))
        .Done();
}

std::optional<Response<CashOutData>> ParseCashOutResponse(std::string_view json,
                                                          std::string* error) {
    // The first bad entry discards those already read and is named by its position, as in list[2].
    // An empty list is still a valid answer, and error may be null.
    std::string why;
    Json::Value root = tw::ParseLenientJson(json, &why);
    auto fail = [error](std::string reason) -> std::optional<Response<CashOutData>> {
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    if (!root.isObject()) {
        return fail(why.empty() ? "the answer is not a JSON object" : why);
    }
    const Json::Value& list = root["list"];
    if (!list.isArray()) {
        return fail("the answer has no list");
    }
    Response<CashOutData> out;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& e = list[i];
        std::string where = "list[" + std::to_string(i) + "]";
        if (!e.isObject()) {
            return fail(where + " is not an object");
        }
        CashOutData d;
        auto text = [&](const char* name, std::string* field) {
            const Json::Value& v = e[name];
            // An absent member reads as null through the const [], so absent and null both pass
            // and d keeps its initial value.
            if (v.isNull()) {
                return true;
            }
            if (!v.isString()) {
                return false;
            }
            *field = v.asString();
            return true;
        };
        auto integer = [&](const char* name, int32_t* field) {
            const Json::Value& v = e[name];
            if (v.isNull()) {
                return true;
            }
            // isInt() also refuses fractions and numbers beyond 32 bits, so 2.5 or 3000000000
            // rejects the answer.
            if (!v.isInt()) {
                return false;
            }
            *field = v.asInt();
            return true;
        };
        bool ok = text("country", &d.country) && text("abbr", &d.abbr) &&
                  integer("gold", &d.gold) && integer("days", &d.days) &&
                  integer("watch", &d.watch);
        const Json::Value& amount = e["amount"];
        // Kept apart from integer() because an amount may have a fraction: 2 and 2.5 both pass,
        // the string "2.5" does not.
        if (!amount.isNull()) {
            if (amount.isNumeric()) {
                d.amount = amount.asDouble();
            } else {
                ok = false;
            }
        }
        if (!ok) {
            return fail(where + " has a member of the wrong type");
        }
        out.list.push_back(std::move(d));
    }
    return out;
}

// ---- order number -----------------------------------------------------------

int64_t LocalTicksNow() {
    using namespace std::chrono;
    // One clock reading serves both the offset and the ticks, so the two belong to the same
    // moment. The result counts units of 100 ns from 0001-01-01 in local time.
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // Seconds east of UTC, daylight saving included. At UTC+2 it is 7200, which adds 72000000000
    // ticks below.
    const int64_t offsetSeconds = local.tm_gmtoff;
    // 0001-01-01 to 1970-01-01 is 62135596800 seconds.
    constexpr int64_t kEpochTicks = 621355968000000000LL;
    const int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return kEpochTicks + unixTicks + offsetSeconds * 10000000LL;
}

// Joins the digits with no separator or padding, so the length varies with the tail:
// 638000000000000000 and 42 give 63800000000000000042. That many digits don't fit an int64_t,
// hence the string.
std::string FormatOrderNo(int64_t ticks, int random) {
    return std::to_string(ticks) + std::to_string(random);
}

std::string GenerateOrderNo() {
    std::random_device seed;
    std::mt19937 gen(seed());
    // Both ends are included, so the tail has one to four digits.
    std::uniform_int_distribution<int> pick(0, 9998);
    return FormatOrderNo(LocalTicksNow(), pick(gen));
}

// ---- analytics names ---------------------------------------------------------

const std::string SDKCustomEventName::LoginTimes = "LoginTimes";
const std::string SDKCustomEventName::LoginTime = "LoginTime";
const std::string SDKCustomEventName::GoBackGround = "GoBackGround";
const std::string SDKCustomEventName::ShopFreeShopAdClick = "ShopFreeShopAdClick";
const std::string SDKCustomEventName::ShopFreeShopAdSuccess = "ShopFreeShopAdSuccess";
// From here on several values differ from their member names, so use the constant and don't build
// the text from the name.
const std::string SDKCustomEventName::StageEnter = "Enter-level";
const std::string SDKCustomEventName::StagePass = "Pass-level";
const std::string SDKCustomEventName::StageUseTips = "Tips-level";
const std::string SDKCustomEventName::StageUseSkip = "Skip-level";
const std::string SDKCustomEventName::MianAdGetBrainCoinClick = "Tokens-level";
const std::string SDKCustomEventName::MianAdGetBrainCoinSuccess = "MianAdGetBrainCoinSuccess";
const std::string SDKCustomEventName::TipsAdClick = "TipsAdClick";
const std::string SDKCustomEventName::TipAdSuccess = "TipAdSuccess";
const std::string SDKCustomEventName::MainTipsAdClick = "MainTipsAdClick";
const std::string SDKCustomEventName::MainTipsSuccess = "MainTipsSuccess";
const std::string SDKCustomEventName::SkipAdClick = "SkipAdClick";
const std::string SDKCustomEventName::SkipAdSuccess = "SkipAdSuccess";
const std::string SDKCustomEventName::PassAdClick = "PassAdClick";
const std::string SDKCustomEventName::PassAdSuccess = "PassAdSuccess";
const std::string SDKCustomEventName::StageInterstitialAd = "Interstitial-level";
const std::string SDKCustomEventName::OpenShopBuyBrainCoin = "Opentopup";
const std::string SDKCustomEventName::StagePassStepOn = "Dislike-level";
const std::string SDKCustomEventName::StagePassBelaud = "Like-level";
const std::string SDKCustomEventName::BuyVip = "BuyVip";
// Same text as StagePass, so the value alone does not tell which constant was used.
const std::string SDKCustomEventName::LevelPassUseTime = "Pass-level";
const std::string SDKCustomEventName::FaultsLevel = "Faults-level";
const std::string SDKCustomEventName::Rate = "rate";
const std::string SDKCustomEventName::Gender = "Gender";
const std::string SDKCustomEventName::Language = "Language";

// Pairs each member name with its value, in definition order. A new constant needs its own row
// here, as nothing ties the two lists together.
const std::vector<std::pair<std::string_view, std::string_view>>& SDKCustomEventName::All() {
    using S = SDKCustomEventName;
    // Built on the first call, with views into the constants' own storage. That call must come
    // after those strings are constructed, so not from another file's static initialisers.
    static const std::vector<std::pair<std::string_view, std::string_view>> all = {
        {"LoginTimes", S::LoginTimes},
        {"LoginTime", S::LoginTime},
        {"GoBackGround", S::GoBackGround},
        {"ShopFreeShopAdClick", S::ShopFreeShopAdClick},
        {"ShopFreeShopAdSuccess", S::ShopFreeShopAdSuccess},
        {"StageEnter", S::StageEnter},
        {"StagePass", S::StagePass},
        {"StageUseTips", S::StageUseTips},
        {"StageUseSkip", S::StageUseSkip},
        {"MianAdGetBrainCoinClick", S::MianAdGetBrainCoinClick},
        {"MianAdGetBrainCoinSuccess", S::MianAdGetBrainCoinSuccess},
        {"TipsAdClick", S::TipsAdClick},
        {"TipAdSuccess", S::TipAdSuccess},
        {"MainTipsAdClick", S::MainTipsAdClick},
        {"MainTipsSuccess", S::MainTipsSuccess},
        {"SkipAdClick", S::SkipAdClick},
        {"SkipAdSuccess", S::SkipAdSuccess},
        {"PassAdClick", S::PassAdClick},
        {"PassAdSuccess", S::PassAdSuccess},
        {"StageInterstitialAd", S::StageInterstitialAd},
        {"OpenShopBuyBrainCoin", S::OpenShopBuyBrainCoin},
        {"StagePassStepOn", S::StagePassStepOn},
        {"StagePassBelaud", S::StagePassBelaud},
        {"BuyVip", S::BuyVip},
        {"LevelPassUseTime", S::LevelPassUseTime},
        {"FaultsLevel", S::FaultsLevel},
        {"Rate", S::Rate},
        {"Gender", S::Gender},
        {"Language", S::Language},
    };
    return all;
}

}  // namespace OrvenaSDK
