package com.orvena.sdk;

/**
 * Test double of the SDK class: every static method records its call with its
 * arguments (see {@link DoubleControl}) and keeps the listener it was given, so
 * a test can answer on a Java thread of its own.
 */
public class OrvenaUnity {
    public interface OrvenaUnityListener {
        void onResult(String adid, boolean is_organic, String network, String adgroup);
    }

    public interface OnRewardRevListener {
        void onReward();

        void onReward(double revenue);
    }

    public interface OnInterstitialListener {
        void onClosed();
    }

    public interface OnPayListener {
        void onPayed(String orderCode, String productId);

        void onError(int errorCode, String errorMsg);
    }

    public interface OnLoginCallback {
        void onSuccess(int code, String uid);

        void onFail(int code, String error);
    }

    public interface OnOfferwallListener {
        void onClosed();
    }

    public interface OnGetOfferwallListener {
        void onCredited(int credits);
    }

    public interface OrvenaCashoutListener {
        void onResult(boolean isok);
    }

    public interface OnGetGoldCashOutListener {
        void onResult(String result);
    }

    public static void init(String config, OrvenaUnityListener listener) {
        DoubleControl.record("init", listener, config);
    }

    public static void Event(String kind, String name, String value) {
        DoubleControl.record("Event", null, kind, name, value);
    }

    public static void ShowRewardVideoAd(OnRewardRevListener listener) {
        DoubleControl.record("ShowRewardVideoAd", listener);
    }

    public static boolean RewardAdIsReady() {
        DoubleControl.record("RewardAdIsReady", null);
        return DoubleControl.rewardReady;
    }

    public static void ShowInterstitialAd(OnInterstitialListener listener) {
        DoubleControl.record("ShowInterstitialAd", listener);
    }

    public static boolean InterstitialIsReady() {
        DoubleControl.record("InterstitialIsReady", null);
        return DoubleControl.interstitialReady;
    }

    public static void CreateBanner(int width, int height, boolean isbottom, int margin, int left) {
        DoubleControl.record("CreateBanner", null, width, height, isbottom, margin, left);
    }

    public static void ClearBanner() {
        DoubleControl.record("ClearBanner", null);
    }

    public static void showMediationDebugger() {
        DoubleControl.record("showMediationDebugger", null);
    }

    public static void Pay(String order, OnPayListener listener) {
        DoubleControl.record("Pay", listener, order);
    }

    public static void GGAppReview() {
        DoubleControl.record("GGAppReview", null);
    }

    public static void Vibrator(long[] pattern) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < pattern.length; i++) {
            text.append(i == 0 ? "" : ",").append(pattern[i]);
        }
        DoubleControl.record("Vibrator", null, "long[" + text + "]");
    }

    public static void Login(boolean canClose, OnLoginCallback listener) {
        DoubleControl.record("Login", listener, canClose);
    }

    public static void GuestLogin(OnLoginCallback listener) {
        DoubleControl.record("GuestLogin", listener);
    }

    public static boolean CheckLogin() {
        DoubleControl.record("CheckLogin", null);
        return DoubleControl.loggedIn;
    }

    public static void Logout() {
        DoubleControl.record("Logout", null);
    }

    public static void ShowOfferwall(int ty, OnOfferwallListener listener) {
        DoubleControl.record("ShowOfferwall", listener, ty);
    }

    public static void GetOfferwall(int ty, OnGetOfferwallListener listener) {
        DoubleControl.record("GetOfferwall", listener, ty);
    }

    public static void CashOut(String data, int gold, int days, int watch, double amount,
            OrvenaCashoutListener listener) {
        DoubleControl.record("CashOut", listener, data, gold, days, watch, amount);
    }

    public static void GetGoldCashOut(OnGetGoldCashOutListener listener) {
        DoubleControl.record("GetGoldCashOut", listener);
    }

    public static void PostCashOut(String account, String name, String email, int cashouttype,
            double amount) {
        DoubleControl.record("PostCashOut", null, account, name, email, cashouttype, amount);
    }
}
