/*
 * Gives the screens compile-time string keys, both as separate constants and as one array for
 * loops over the whole table. The constants are views of string literals, so they need no set-up,
 * allocate nothing and live for the whole run. Naming a constant instead of writing the text turns
 * a misspelling into a compile error. A new screen takes two edits here, its constant and its
 * entry in All.
 */
#pragma once
// The screen names. A screen named X is built from the layout "Prefabs/UI/" + X
// and registered by the controller under X. Level screens are not listed here:
// they are "UILevel" followed by the level number.

#include <array>
#include <string_view>

namespace tw {

// The array length is written by hand: a 28th entry under the length 27 does not compile, while a
// length of 28 with 27 entries compiles and ends with an empty name. A constant left out of All
// gives no error, so loops over the table would just miss that screen.
struct UIName {
    static constexpr std::string_view UIMain = "UIMain";
    static constexpr std::string_view UIHome = "UIHome";
    static constexpr std::string_view UISetting = "UISetting";
    static constexpr std::string_view UITips = "UITips";
    static constexpr std::string_view UIShop = "UIShop";
    static constexpr std::string_view UIRate = "UIRate";
    static constexpr std::string_view UILevelPass = "UILevelPass";
    static constexpr std::string_view UIStageList = "UIStageList";
    static constexpr std::string_view UILevelTips = "UILevelTips";
    static constexpr std::string_view UIVip = "UIVip";
    static constexpr std::string_view UIGender = "UIGender";
    static constexpr std::string_view UILoading = "UILoading";
    static constexpr std::string_view UILogin = "UILogin";
    static constexpr std::string_view UIRank = "UIRank";
    static constexpr std::string_view UINickNameTip = "UINickNameTip";
    static constexpr std::string_view UISuccessfulGot = "UISuccessfulGot";
    static constexpr std::string_view UIAreYouSure = "UIAreYouSure";
    static constexpr std::string_view UINoNetWork = "UINoNetWork";
    static constexpr std::string_view UIChangeName = "UIChangeName";
    static constexpr std::string_view UIDailyReward = "UIDailyReward";
    static constexpr std::string_view UIUpdate = "UIUpdate";
    static constexpr std::string_view UISwitchAccountTip = "UISwitchAccountTip";
    // Starts with the whole of UISetting, so names have to be compared for equality, not by
    // prefix.
    static constexpr std::string_view UISetting_Language = "UISetting_Language";
    static constexpr std::string_view UIReceiveReward = "UIReceiveReward";
    static constexpr std::string_view UICongratulations = "UICongratulations";
    static constexpr std::string_view UIPassStageGifts = "UIPassStageGifts";
    // Also the stem of UILevelPass and UILevelTips. Code that wants to recognise a level screen
    // such as "UILevel5" has to look for the number after the stem, since the prefix alone matches
    // those two as well.
    static constexpr std::string_view UILevel = "UILevel";

    /// Every name, in table order.
    static constexpr std::array<std::string_view, 27> All = {UIMain,
                                                             UIHome,
                                                             UISetting,
                                                             UITips,
                                                             UIShop,
                                                             UIRate,
                                                             UILevelPass,
                                                             UIStageList,
                                                             UILevelTips,
                                                             UIVip,
                                                             UIGender,
                                                             UILoading,
                                                             UILogin,
                                                             UIRank,
                                                             UINickNameTip,
                                                             UISuccessfulGot,
                                                             UIAreYouSure,
                                                             UINoNetWork,
                                                             UIChangeName,
                                                             UIDailyReward,
                                                             UIUpdate,
                                                             UISwitchAccountTip,
                                                             UISetting_Language,
                                                             UIReceiveReward,
                                                             UICongratulations,
                                                             UIPassStageGifts,
                                                             UILevel};
};

}  // namespace tw
