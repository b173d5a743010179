#pragma once
// The kinds of produce behind the buttons of the counting level (level 84);
// the values are fixed, gaps included. A produce button is named after its
// kind (PropEnumName), so its element name tells what it is.

#include <string_view>

namespace tw {

enum class PropEnum {
    caomei = 1,
    pinggup = 2,
    boluo = 3,
    xigua = 4,
    nangua = 11,
    luobo = 12,
};

/// The kind's name as written in the enum ("caomei" for strawberry ...).
constexpr std::string_view PropEnumName(PropEnum kind) {
    switch (kind) {
        case PropEnum::caomei:
            return "caomei";
        case PropEnum::pinggup:
            return "pinggup";
        case PropEnum::boluo:
            return "boluo";
        case PropEnum::xigua:
            return "xigua";
        case PropEnum::nangua:
            return "nangua";
        case PropEnum::luobo:
            return "luobo";
    }
    return "";
}

}  // namespace tw
