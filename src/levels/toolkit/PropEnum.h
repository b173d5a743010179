#pragma once
// The kinds of produce behind the buttons of the counting level (level 84);
// the values are fixed, gaps included.

namespace tw {

enum class PropEnum {
    caomei = 1,
    pinggup = 2,
    boluo = 3,
    xigua = 4,
    nangua = 11,
    luobo = 12,
};

}  // namespace tw
