package com.tinkerwit.sdk;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.net.Uri;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.util.Log;

import java.util.Locale;

/**
 * The phone's own services the game's native side calls (see
 * src/engine/android/DeviceServices.h): the locale tag, vibration, the store
 * page, network reachability and the back key's move to the background. Every
 * method is static, is called on the game's thread and never throws: a failure
 * is logged and the call does nothing.
 */
public final class DeviceServices {
    private static final String TAG = "Tinkerwit";

    /** Reachability as the native side counts it. */
    static final int NOT_REACHABLE = 0;
    static final int VIA_CARRIER = 1;
    static final int VIA_LOCAL_AREA = 2;

    private DeviceServices() {}

    /** The device locale as a language tag ("zh-Hant-TW"); "" when unknown. */
    public static String localeTag() {
        return languageTag(Locale.getDefault());
    }

    /**
     * Language, script and region of a locale, without variants or extensions. Chinese
     * without a script gets the one its region writes (traditional for Taiwan, Hong Kong
     * and Macao, simplified elsewhere), as the game's table of locales names them.
     */
    static String languageTag(Locale locale) {
        String language = locale.toLanguageTag().split("-")[0];
        if (language.isEmpty() || language.equals("und")) {
            return "";
        }
        String script = locale.getScript();
        String region = locale.getCountry();
        if (language.equals("zh") && script.isEmpty() && !region.isEmpty()) {
            boolean traditional = region.equals("TW") || region.equals("HK") || region.equals("MO");
            script = traditional ? "Hant" : "Hans";
        }
        StringBuilder tag = new StringBuilder(language);
        if (!script.isEmpty()) {
            tag.append('-').append(script);
        }
        if (!region.isEmpty()) {
            tag.append('-').append(region);
        }
        return tag.toString();
    }

    /** Vibrates once with a pattern in milliseconds (wait, on, wait, on ...). */
    public static void vibrate(Context context, long[] pattern) {
        if (context == null || pattern == null || pattern.length == 0) {
            return;
        }
        try {
            Vibrator vibrator = (Vibrator) context.getSystemService(Context.VIBRATOR_SERVICE);
            if (vibrator == null || !vibrator.hasVibrator()) {
                return;
            }
            if (Build.VERSION.SDK_INT >= 26) {
                vibrator.vibrate(VibrationEffect.createWaveform(pattern, -1));
            } else {
                vibrator.vibrate(pattern, -1);
            }
        } catch (RuntimeException e) {
            Log.w(TAG, "vibration failed: " + e);
        }
    }

    /**
     * Opens a store page ("market://details?id=...") in the store app {@code marketPackage},
     * from the activity. Without that app installed nothing opens.
     */
    public static void openStorePage(final Activity activity, String url, String marketPackage) {
        if (activity == null || url == null) {
            return;
        }
        final Intent intent = new Intent(Intent.ACTION_VIEW, Uri.parse(url));
        if (marketPackage != null && !marketPackage.isEmpty()) {
            intent.setPackage(marketPackage);
        }
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                try {
                    activity.startActivity(intent);
                } catch (ActivityNotFoundException e) {
                    Log.w(TAG, "no store app for " + intent.getData());
                } catch (RuntimeException e) {
                    Log.w(TAG, "the store page did not open: " + e);
                }
            }
        });
    }

    /** How the internet is reached now: not at all, over the carrier, or another way. */
    public static int reachability(Context context) {
        if (context == null) {
            return VIA_LOCAL_AREA;
        }
        try {
            ConnectivityManager connectivity =
                    (ConnectivityManager) context.getSystemService(Context.CONNECTIVITY_SERVICE);
            if (connectivity == null) {
                return VIA_LOCAL_AREA;  // cannot tell: do not hold the game back
            }
            Network network = connectivity.getActiveNetwork();
            NetworkCapabilities caps = network == null ? null : connectivity.getNetworkCapabilities(network);
            if (caps == null || !caps.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET)) {
                return NOT_REACHABLE;
            }
            return caps.hasTransport(NetworkCapabilities.TRANSPORT_CELLULAR) ? VIA_CARRIER
                                                                                 : VIA_LOCAL_AREA;
        } catch (RuntimeException e) {
            Log.w(TAG, "reachability unknown: " + e);
            return VIA_LOCAL_AREA;
        }
    }

    /** Sends the app's task to the background, as the home key would. */
    public static void moveToBack(final Activity activity) {
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                activity.moveTaskToBack(true);
            }
        });
    }
}
