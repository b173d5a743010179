/*
 * Gives the names of the event bus compile-time constants, so that the code that subscribes and
 * the code that dispatches agree on the exact string. A constant is passed as the event name to
 * EventManager, whose handler lists are keyed by that text, so what links two places is the value
 * and not the identifier. All() gathers the constants into one array for code that has to walk the
 * set. There is no state and no order of calls; the one rule is that the declarations and the list
 * in All() are kept in step by hand.
 */
#pragma once
// The names of the event bus. Each value is its own name except where two
// share one (the constants at 32, 33 and 73).

#include <array>
#include <string_view>

namespace tw {

// Holds constants only, so nothing needs to create one. The names carry no argument types: those
// are settled by the handler and the dispatch, and DispatchEvent logs and skips a handler whose
// types differ. A handler taking int is skipped by a dispatch that passes a long, since no
// conversion is tried. Changing what an event passes therefore means changing its dispatches and
// its handlers together.
struct EventName {
    // The value views a string literal, which lives as long as the program, so the view may be
    // stored without a copy. AddEvent, RemoveEvent and DispatchEvent take it as it is, while
    // MainThreadDispatchEvent takes a std::string and needs
    // std::string(EventName::OnPlayerDataChange) written out, because a view does not convert
    // implicitly.
    static constexpr std::string_view OnPlayerDataChange = "OnPlayerDataChange";
    static constexpr std::string_view GetTaskReward = "GetTaskReward";
    static constexpr std::string_view GetFreeCashCD = "GetFreeCashCD";
    static constexpr std::string_view OpenFreeReward = "OpenFreeReward";
    static constexpr std::string_view GetFreeCoinCD = "GetFreeCoinCD";
    // LevelUpReceiveReward begins with the same text, but the bus keys its map by the whole
    // string, so the two keep separate handlers.
    static constexpr std::string_view LevelUp = "LevelUp";
    static constexpr std::string_view RestartGame = "RestartGame";
    static constexpr std::string_view IsOrganic = "IsOrganic";
    static constexpr std::string_view OnTaskTipsChange = "OnTaskTipsChange";
    static constexpr std::string_view OnFreeCoinTipsChange = "OnFreeCoinTipsChange";
    static constexpr std::string_view OnFreeCashTipsChange = "OnFreeCashTipsChange";
    static constexpr std::string_view OnItemLotteryClick = "OnItemLotteryClick";
    // Spelt Truntable here and in GetTruntableNowCD, but Turntable in OnTurntableTipsChange and
    // OnTurntableImgPlayChange, so a text search for one spelling misses the other.
    static constexpr std::string_view OnStartTruntable = "OnStartTruntable";
    static constexpr std::string_view CashoutSuccess = "CashoutSuccess";
    static constexpr std::string_view CashoutCoinSuccess = "CashoutCoinSuccess";
    static constexpr std::string_view OnTurntableTipsChange = "OnTurntableTipsChange";
    static constexpr std::string_view OnTurntableImgPlayChange = "OnTurntableImgPlayChange";
    static constexpr std::string_view OnItemCardClick = "OnItemCardClick";
    static constexpr std::string_view LevelUpReceiveReward = "LevelUpReceiveReward";
    static constexpr std::string_view GetTruntableNowCD = "GetTruntableNowCD";
    static constexpr std::string_view OnOpenUIGameOver = "OnOpenUIGameOver";
    static constexpr std::string_view OnUIGameOverReturnGame = "OnUIGameOverReturnGame";
    static constexpr std::string_view OnUIReceiveGet = "OnUIReceiveGet";
    static constexpr std::string_view OnUISignInCoinAnimation = "OnUISignInCoinAnimation";
    static constexpr std::string_view OnPlayAdSignInTipsChange = "OnPlayAdSignInTipsChange";
    static constexpr std::string_view OnSignInTipsChange = "OnSignInTipsChange";
    static constexpr std::string_view OnOnlineSignInTipsChange = "OnOnlineSignInTipsChange";
    static constexpr std::string_view OnOnlineRewardDataChange = "OnOnlineRewardDataChange";
    static constexpr std::string_view OnUISettingBtnReturnShowInterstitialAd =
        "OnUISettingBtnReturnShowInterstitialAd";
    static constexpr std::string_view OnUICoinCardShowRewardVideoAd =
        "OnUICoinCardShowRewardVideoAd";
    static constexpr std::string_view OnUICoinCardBtnCollect = "OnUICoinCardBtnCollect";
    // The two SpaceShip constants below hold this same string, so the bus keeps one handler list
    // for all three. Dispatching through any of them runs the handlers subscribed through the
    // others too, in one common subscription order.
    static constexpr std::string_view OnUICashCardShowRewardVideoAd =
        "OnUICashCardShowRewardVideoAd";
    // A handler cannot tell from the name which of the three constants was dispatched. If the same
    // owner and operation are added through two of them, one dispatch runs the operation twice,
    // and a removal through either constant takes out the first equal entry.
    static constexpr std::string_view OnUISpaceShipCoinShowRewardVideoAd =
        "OnUICashCardShowRewardVideoAd";
    // Handlers subscribed through the three constants need the same argument types, since a
    // dispatch through one reaches the whole list and logs and skips those that take others.
    static constexpr std::string_view OnUISpaceShipCashShowRewardVideoAd =
        "OnUICashCardShowRewardVideoAd";
    static constexpr std::string_view OnUIWithdarwCoinBtnClose = "OnUIWithdarwCoinBtnClose";
    static constexpr std::string_view CloseOffersLoading = "CloseOffersLoading";
    static constexpr std::string_view OpenOffersReward = "OpenOffersReward";
    static constexpr std::string_view UILoginBtnContinue = "UILoginBtnContinue";
    // Pausing and playing are two names rather than one name with a flag, so a listener that
    // handles both subscribes twice and removes each subscription by its own name.
    static constexpr std::string_view PauseBGMusic = "PauseBGMusic";
    static constexpr std::string_view PlayBGMusic = "PlayBGMusic";
    static constexpr std::string_view OnOverJackPotItemMove = "OnOverJackPotItemMove";
    static constexpr std::string_view OnIsConnectInternet = "OnIsConnectInternet";
    static constexpr std::string_view UILuckyTimetxtOpenItemCountChange =
        "UILuckyTimetxtOpenItemCountChange";
    static constexpr std::string_view UILuckyTimeIsCloseGameObject = "UILuckyTimeIsCloseGameObject";
    static constexpr std::string_view UpdateUI = "UpdateUI";
    static constexpr std::string_view ChangeSkin = "ChangeSkin";
    static constexpr std::string_view ChangeSkinUI = "ChangeSkinUI";
    static constexpr std::string_view OnOverYouWonProbItemMove = "OnOverYouWonProbItemMove";
    static constexpr std::string_view CloseMainBG = "CloseMainBG";
    static constexpr std::string_view OnClickUIMainBtnStart = "OnClickUIMainBtnStart";
    static constexpr std::string_view OnClickUIMainBtnTournament = "OnClickUIMainBtnTournament";
    static constexpr std::string_view SetNickNameSuccess = "SetNickNameSuccess";
    static constexpr std::string_view MovieFinish = "MovieFinish";
    static constexpr std::string_view DestoryGuide = "DestoryGuide";
    static constexpr std::string_view OnCloseUI = "OnCloseUI";
    static constexpr std::string_view ReceiveMail = "ReceiveMail";
    static constexpr std::string_view EnemyDie = "EnemyDie";
    static constexpr std::string_view MainNavigationChange = "MainNavigationChange";
    static constexpr std::string_view BuildUpgradeSuccess = "BuildUpgradeSuccess";
    static constexpr std::string_view BuildUpgradeByCd = "BuildUpgradeByCd";
    static constexpr std::string_view BuildAccelerate = "BuildAccelerate";
    // Spelt Refash in the two hero names and Refresh in names such as RefreshUITaskMain. The
    // spelling is part of the key, so a literal has to repeat it letter for letter.
    static constexpr std::string_view RefashUIHero = "RefashUIHero";
    static constexpr std::string_view OnHeroLevelUpSelectDataChange =
        "OnHeroLevelUpSelectDataChange";
    static constexpr std::string_view OpenHeroLevelUpSelectTips = "OpenHeroLevelUpSelectTips";
    static constexpr std::string_view OpenHeroStarUpSelectTips = "OpenHeroStarUpSelectTips";
    static constexpr std::string_view RefashUIHeroDevelop = "RefashUIHeroDevelop";
    static constexpr std::string_view RefreshPrestoreEXP = "RefreshPrestoreEXP";
    static constexpr std::string_view CheckUIDrawCardIsFinshFlip = "CheckUIDrawCardIsFinshFlip";
    static constexpr std::string_view OnProduceResearchUpgrade = "OnProduceResearchUpgrade";
    static constexpr std::string_view OnFightResearchUpgrade = "OnFightResearchUpgrade";
    static constexpr std::string_view ProduceResearchUpgradeByCd = "ProduceResearchUpgradeByCd";
    static constexpr std::string_view FightResearchUpgradeByCd = "FightResearchUpgradeByCd";
    static constexpr std::string_view ResearchAccelerate = "ResearchAccelerate";
    // The identifier and the string differ: the bus and its log lines see TreatmentUpgradeByCd. A
    // literal "TreatmentByCd" would name another event and miss the handlers subscribed through
    // this constant.
    static constexpr std::string_view TreatmentByCd = "TreatmentUpgradeByCd";
    static constexpr std::string_view TreatmentOver = "TreatmentOver";
    static constexpr std::string_view AllTreatmentOver = "AllTreatmentOver";
    static constexpr std::string_view TreatmentStop = "TreatmentStop";
    // The language table does not dispatch this itself. LanguageTable::GetText takes the language
    // on each call, so text fetched earlier stays as it was until its user fetches it again.
    static constexpr std::string_view OnLanguageChange = "OnLanguageChange";
    static constexpr std::string_view RefreshUIShop2 = "RefreshUIShop2";
    static constexpr std::string_view GetUIHeroAllHeroEvent = "GetUIHeroAllHeroEvent";
    static constexpr std::string_view ShopNavigationChange = "ShopNavigationChange";
    static constexpr std::string_view RefreshUITaskMain = "RefreshUITaskMain";
    static constexpr std::string_view RefreshUITaskDaily = "RefreshUITaskDaily";
    static constexpr std::string_view ReceiveDailyReward = "ReceiveDailyReward";
    static constexpr std::string_view GetMonthlyCard = "GetMonthlyCard";
    static constexpr std::string_view RefreshUIHeroDevelopPowerValue =
        "RefreshUIHeroDevelopPowerValue";
    static constexpr std::string_view CheckUIHomeGuideCursor = "CheckUIHomeGuideCursor";
    static constexpr std::string_view OnHarvest = "OnHarvest";
    static constexpr std::string_view CheckUIDrawCardIsFinshIntoAni =
        "CheckUIDrawCardIsFinshIntoAni";
    static constexpr std::string_view CheckUIRaffleTicketsIsFinshSummonGuide =
        "CheckUIRaffleTicketsIsFinshSummonGuide";
    static constexpr std::string_view AddUISettingTeamBtnCloseGuide =
        "AddUISettingTeamBtnCloseGuide";
    // The number is plain text within the name and nothing here parses it. A further name of this
    // kind needs its own constant, its own entry in All() and a larger array size.
    static constexpr std::string_view Lv97Tips = "Lv97Tips";
    static constexpr std::string_view Lv98Tips = "Lv98Tips";
    static constexpr std::string_view Lv99Tips = "Lv99Tips";
    static constexpr std::string_view Lv100Tips = "Lv100Tips";

    /// All 95 constants in table order.
    static constexpr std::array<std::string_view, 95> All() {
        // The array size and this list have to change together. An entry beyond 95 does not
        // compile, but a larger size without a new entry leaves an empty view at the end, and a
        // constant that is declared but not listed is silently absent. Positions count from 0,
        // from OnPlayerDataChange at 0 to Lv100Tips at 94. The entries at 31, 32 and 33 are equal,
        // so a set built from the array holds 93 names, not 95.
        return {
            OnPlayerDataChange,
            GetTaskReward,
            GetFreeCashCD,
            OpenFreeReward,
            GetFreeCoinCD,
            LevelUp,
            RestartGame,
            IsOrganic,
            OnTaskTipsChange,
            OnFreeCoinTipsChange,
            OnFreeCashTipsChange,
            OnItemLotteryClick,
            OnStartTruntable,
            CashoutSuccess,
            CashoutCoinSuccess,
            OnTurntableTipsChange,
            OnTurntableImgPlayChange,
            OnItemCardClick,
            LevelUpReceiveReward,
            GetTruntableNowCD,
            OnOpenUIGameOver,
            OnUIGameOverReturnGame,
            OnUIReceiveGet,
            OnUISignInCoinAnimation,
            OnPlayAdSignInTipsChange,
            OnSignInTipsChange,
            OnOnlineSignInTipsChange,
            OnOnlineRewardDataChange,
            OnUISettingBtnReturnShowInterstitialAd,
            OnUICoinCardShowRewardVideoAd,
            OnUICoinCardBtnCollect,
            OnUICashCardShowRewardVideoAd,
            OnUISpaceShipCoinShowRewardVideoAd,
            OnUISpaceShipCashShowRewardVideoAd,
            OnUIWithdarwCoinBtnClose,
            CloseOffersLoading,
            OpenOffersReward,
            UILoginBtnContinue,
            PauseBGMusic,
            PlayBGMusic,
            OnOverJackPotItemMove,
            OnIsConnectInternet,
            UILuckyTimetxtOpenItemCountChange,
            UILuckyTimeIsCloseGameObject,
            UpdateUI,
            ChangeSkin,
            ChangeSkinUI,
            OnOverYouWonProbItemMove,
            CloseMainBG,
            OnClickUIMainBtnStart,
            OnClickUIMainBtnTournament,
            SetNickNameSuccess,
            MovieFinish,
            DestoryGuide,
            OnCloseUI,
            ReceiveMail,
            EnemyDie,
            MainNavigationChange,
            BuildUpgradeSuccess,
            BuildUpgradeByCd,
            BuildAccelerate,
            RefashUIHero,
            OnHeroLevelUpSelectDataChange,
            OpenHeroLevelUpSelectTips,
            OpenHeroStarUpSelectTips,
            RefashUIHeroDevelop,
            RefreshPrestoreEXP,
            CheckUIDrawCardIsFinshFlip,
            OnProduceResearchUpgrade,
            OnFightResearchUpgrade,
            ProduceResearchUpgradeByCd,
            FightResearchUpgradeByCd,
            ResearchAccelerate,
            TreatmentByCd,
            TreatmentOver,
            AllTreatmentOver,
            TreatmentStop,
            OnLanguageChange,
            RefreshUIShop2,
            GetUIHeroAllHeroEvent,
            ShopNavigationChange,
            RefreshUITaskMain,
            RefreshUITaskDaily,
            ReceiveDailyReward,
            GetMonthlyCard,
            RefreshUIHeroDevelopPowerValue,
            CheckUIHomeGuideCursor,
            OnHarvest,
            CheckUIDrawCardIsFinshIntoAni,
            CheckUIRaffleTicketsIsFinshSummonGuide,
            AddUISettingTeamBtnCloseGuide,
            Lv97Tips,
            Lv98Tips,
            Lv99Tips,
            Lv100Tips,
        };
    }
};

}  // namespace tw
