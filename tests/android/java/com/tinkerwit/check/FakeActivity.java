package com.tinkerwit.check;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.res.AssetManager;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.os.VibrationEffect;
import android.os.Vibrator;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * An activity that records what the app's Java code asks of it: activities
 * started, moves to the back, vibrations. The tests set what the device has
 * (a store app, a vibrator, a network) and read {@link #report()}.
 */
public class FakeActivity extends Activity {
    public boolean storeInstalled = true;
    public boolean hasVibrator = true;
    /** "none", "wifi", "cellular", "no-internet", "no-manager" or "throws". */
    public String network = "wifi";

    private final List<String> events = new ArrayList<>();

    public String report() {
        String text = String.join("; ", events);
        events.clear();
        return text;
    }

    @Override
    public Object getSystemService(String name) {
        if (name.equals(Context.VIBRATOR_SERVICE)) {
            return new Vibrator() {
                @Override
                public boolean hasVibrator() {
                    return hasVibrator;
                }

                @Override
                public void vibrate(long[] pattern, int repeat) {
                    events.add("vibrate " + Arrays.toString(pattern) + " repeat " + repeat);
                }

                @Override
                public void vibrate(VibrationEffect effect) {
                    VibrationEffect.Waveform w = (VibrationEffect.Waveform) effect;
                    events.add("waveform " + Arrays.toString(w.timings) + " repeat " + w.repeat);
                }
            };
        }
        if (name.equals(Context.CONNECTIVITY_SERVICE) && !network.equals("no-manager")) {
            return new ConnectivityManager() {
                @Override
                public Network getActiveNetwork() {
                    if (network.equals("throws")) {
                        throw new SecurityException("no ACCESS_NETWORK_STATE");
                    }
                    return network.equals("none") ? null : new Network() {};
                }

                @Override
                public NetworkCapabilities getNetworkCapabilities(Network n) {
                    return new NetworkCapabilities() {
                        @Override
                        public boolean hasCapability(int capability) {
                            return capability == NET_CAPABILITY_INTERNET
                                    && !network.equals("no-internet");
                        }

                        @Override
                        public boolean hasTransport(int transport) {
                            return transport == (network.equals("cellular") ? TRANSPORT_CELLULAR
                                                                            : TRANSPORT_WIFI);
                        }
                    };
                }
            };
        }
        return null;
    }

    @Override
    public AssetManager getAssets() {
        return new AssetManager() {};
    }

    @Override
    public void startActivity(Intent intent) {
        if (!storeInstalled) {
            throw new ActivityNotFoundException("No Activity found to handle " + intent.getData());
        }
        events.add("start " + intent.getAction() + " " + intent.getData() + " in "
                + intent.getPackage());
    }

    @Override
    public boolean moveTaskToBack(boolean nonRoot) {
        events.add("moveTaskToBack " + nonRoot);
        return true;
    }
}
