#pragma once
// The records, enums and names that cross the boundary to the Java-side SDK.
// Records travel as JSON text: field names in declaration order, every field
// present, strings never null (an unset string is written as "").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenaSDK {

enum class EventValue { ENTER = 0, PASS = 1, FAIL = 2 };
enum class OfferWallType { Ironsource = 0, Tapjoy = 1 };
enum class CashoutType { Gold = 0, Paypal = 1, Amazon = 2 };

/// The member name of an EventValue ("ENTER", "PASS", "FAIL"), which is what travels.
std::string_view EventValueName(EventValue value);

/// Start-up configuration of the mediation variant the game uses.
struct OrvenaConfigIS {
    std::string adjust_token;
    std::string event_adv_token;
    std::string event_active_token;
    std::string appkey;
    std::string tapjoy_sdkkey;
    std::string tapjoy_offerwall;

    /// Filled from the Android values of the loaded settings.
    OrvenaConfigIS();
    OrvenaConfigIS(std::string adjustToken, std::string eventAdvToken, std::string eventActiveToken,
                   std::string appKey, std::string tapjoySdkKey);

    std::string ToJson() const;
};

struct OrvenaConfigMAX {
    std::string adjust_token;
    std::string event_adv_token;
    std::string event_active_token;
    std::string appkey;
    std::string rewordvideo;
    std::string interstitial;
    std::string tapjoy_sdkkey;
    std::string tapjoy_offerwall;
    std::string ironsource_appkey;

    OrvenaConfigMAX() = default;
    OrvenaConfigMAX(std::string adjustToken, std::string eventAdvToken,
                    std::string eventActiveToken, std::string appKey, std::string rewordVideo,
                    std::string interstitialId, std::string tapjoySdkKey,
                    std::string ironsourceAppKey);

    std::string ToJson() const;
};

struct OrvenaConfig {
    std::string adjust_token;
    std::string event_adv_token;
    std::string event_active_token;
    std::string topon_appid;
    std::string topon_appkey;
    std::string topon_rewordvideo;
    std::string topon_interstitial;
    std::string tapjoy_sdkkey;
    std::string tapjoy_offerwall;
    std::string ironsource_appkey;

    OrvenaConfig() = default;
    OrvenaConfig(std::string adjustToken, std::string eventAdvToken, std::string eventActiveToken,
                 std::string toponAppId, std::string toponAppKey, std::string toponRewordVideo,
                 std::string toponInterstitial, std::string tapjoySdkKey,
                 std::string ironsourceAppKey);

    std::string ToJson() const;
};

/// A purchase request.
struct Order {
    std::string productId;
    std::string devOrderCode;
    std::string serverName;
    std::string user;
    std::string devParams;

    std::string ToJson() const;
    /// Reads an order's JSON (single quotes accepted); nullopt when it is not an object.
    /// Members that are missing or not strings stay empty.
    static std::optional<Order> FromJson(std::string_view json);
};

/// One cash-out option as the SDK sends it.
struct CashOutData {
    std::string country;
    std::string abbr;
    double amount = 0;
    int32_t gold = 0;
    int32_t days = 0;
    int32_t watch = 0;

    std::string ToJson() const;
};

/// The generic list answer: {"list": [...]}.
template <typename T>
struct Response {
    std::vector<T> list;
};

/// Parses {"list": [CashOutData...]}; nullopt (with a reason) when the text is not such an
/// object. An element that is not an object, or a member of the wrong type, fails the whole
/// answer rather than handing the game a half-read option.
std::optional<Response<CashOutData>> ParseCashOutResponse(std::string_view json,
                                                          std::string* error);

/// The game's own order number: local ticks (100 ns since 0001-01-01) followed by a
/// random number in [0, 9998], both in plain decimal.
std::string GenerateOrderNo();
/// The same from given parts (the two numbers written one after the other).
std::string FormatOrderNo(int64_t ticks, int random);
/// Ticks of the current local date-time.
int64_t LocalTicksNow();

/// Escapes text for a JSON string literal (without the quotes).
std::string JsonEscape(std::string_view text);

/// The analytics names, fixed at start-up.
struct SDKCustomEventName {
    static const std::string LoginTimes;
    static const std::string LoginTime;
    static const std::string GoBackGround;
    static const std::string ShopFreeShopAdClick;
    static const std::string ShopFreeShopAdSuccess;
    static const std::string StageEnter;
    static const std::string StagePass;
    static const std::string StageUseTips;
    static const std::string StageUseSkip;
    static const std::string MianAdGetBrainCoinClick;
    static const std::string MianAdGetBrainCoinSuccess;
    static const std::string TipsAdClick;
    static const std::string TipAdSuccess;
    static const std::string MainTipsAdClick;
    static const std::string MainTipsSuccess;
    static const std::string SkipAdClick;
    static const std::string SkipAdSuccess;
    static const std::string PassAdClick;
    static const std::string PassAdSuccess;
    static const std::string StageInterstitialAd;
    static const std::string OpenShopBuyBrainCoin;
    static const std::string StagePassStepOn;
    static const std::string StagePassBelaud;
    static const std::string BuyVip;
    static const std::string LevelPassUseTime;
    static const std::string FaultsLevel;
    static const std::string Rate;
    static const std::string Gender;
    static const std::string Language;

    /// Every entry as (member, event name), in table order.
    static const std::vector<std::pair<std::string_view, std::string_view>>& All();
};

/// The suffix an analytics name gets for a play position: shortest decimal text, with a
/// leading "0" below 10 (7 -> "07", 12 -> "12").
std::string PositionSuffix(double position);
/// A number as its shortest decimal text (7, 12.5).
std::string ShortestDecimal(double value);

}  // namespace OrvenaSDK
