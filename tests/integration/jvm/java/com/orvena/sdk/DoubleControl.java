package com.orvena.sdk;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicLong;

/**
 * The test's side of the SDK double: the calls it recorded, the listeners it
 * keeps (the newest few per method), and answers that run on a fresh Java
 * thread named "sdk-answer", as a real SDK answers off the game's thread.
 */
public final class DoubleControl {
    static volatile boolean rewardReady = true;
    static volatile boolean interstitialReady = true;
    static volatile boolean loggedIn = false;
    static volatile boolean recording = true;
    static volatile String throwOn = "";

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, ArrayDeque<Object>> listeners = new HashMap<>();
    private static final Map<String, Object[]> lastArgs = new HashMap<>();
    private static final AtomicLong count = new AtomicLong();
    private static final int KEEP = 4;

    private DoubleControl() {}

    static synchronized void record(String method, Object listener, Object... args) {
        count.incrementAndGet();
        lastArgs.put(method, args);
        if (method.equals(throwOn)) {
            throwOn = "";
            throw new IllegalStateException("double refuses " + method);
        }
        if (listener != null) {
            ArrayDeque<Object> kept = listeners.computeIfAbsent(method, k -> new ArrayDeque<>());
            kept.addLast(listener);
            while (kept.size() > KEEP) {
                kept.removeFirst();
            }
        }
        if (!recording) {
            return;
        }
        StringBuilder line = new StringBuilder(method);
        for (Object a : args) {
            line.append(' ').append(describe(a));
        }
        if (listener != null) {
            line.append(' ').append(kinds(listener));
        }
        calls.add(line.toString());
    }

    private static String describe(Object a) {
        if (a instanceof String) {
            return "String:" + a;
        }
        if (a instanceof Integer) {
            return "int:" + a;
        }
        if (a instanceof Boolean) {
            return "boolean:" + a;
        }
        if (a instanceof Double) {
            return "double:" + a;
        }
        return String.valueOf(a);
    }

    // The SDK interfaces the listener implements, by simple name.
    private static String kinds(Object listener) {
        StringBuilder out = new StringBuilder("listener:");
        for (Class<?> c : listener.getClass().getInterfaces()) {
            out.append(c.getSimpleName());
        }
        return out.toString();
    }

    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    /** The string argument at index of the newest call of method, exactly as Java received it. */
    public static synchronized String lastString(String method, int index) {
        Object[] args = lastArgs.get(method);
        if (args == null || index >= args.length || !(args[index] instanceof String)) {
            return null;
        }
        return (String) args[index];
    }

    public static long callCount() {
        return count.get();
    }

    public static void setReady(boolean reward, boolean interstitial, boolean login) {
        rewardReady = reward;
        interstitialReady = interstitial;
        loggedIn = login;
    }

    public static void setRecording(boolean on) {
        recording = on;
    }

    public static void throwOn(String method) {
        throwOn = method;
    }

    /** Drops every kept listener, so their native sides can be collected. */
    public static synchronized void forgetListeners() {
        listeners.clear();
    }

    /** Collects garbage and runs finalizers a few times. */
    public static void collect() throws InterruptedException {
        for (int i = 0; i < 5; i++) {
            System.gc();
            System.runFinalization();
            Thread.sleep(20);
        }
    }

    private static synchronized Object kept(String method, int back) {
        ArrayDeque<Object> kept = listeners.get(method);
        if (kept == null || kept.size() <= back) {
            return null;
        }
        Object[] all = kept.toArray();
        return all[all.length - 1 - back];
    }

    private static void onAnswerThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "sdk-answer");
        t.start();
        t.join();
    }

    public static void answerResult(String adid, boolean organic, String network, String adgroup)
            throws InterruptedException {
        OrvenaUnity.OrvenaUnityListener l = (OrvenaUnity.OrvenaUnityListener) kept("init", 0);
        onAnswerThread(() -> l.onResult(adid, organic, network, adgroup));
    }

    public static void answerReward() throws InterruptedException {
        OrvenaUnity.OnRewardRevListener l =
                (OrvenaUnity.OnRewardRevListener) kept("ShowRewardVideoAd", 0);
        onAnswerThread(l::onReward);
    }

    public static void answerRewardRevenue(double revenue) throws InterruptedException {
        OrvenaUnity.OnRewardRevListener l =
                (OrvenaUnity.OnRewardRevListener) kept("ShowRewardVideoAd", 0);
        onAnswerThread(() -> l.onReward(revenue));
    }

    public static void answerInterstitialClosed() throws InterruptedException {
        OrvenaUnity.OnInterstitialListener l =
                (OrvenaUnity.OnInterstitialListener) kept("ShowInterstitialAd", 0);
        onAnswerThread(l::onClosed);
    }

    /** back 0 answers the newest Pay, 1 the one before. */
    public static void answerPayed(int back, String orderCode, String productId)
            throws InterruptedException {
        OrvenaUnity.OnPayListener l = (OrvenaUnity.OnPayListener) kept("Pay", back);
        onAnswerThread(() -> l.onPayed(orderCode, productId));
    }

    public static void answerPayError(int code, String message) throws InterruptedException {
        OrvenaUnity.OnPayListener l = (OrvenaUnity.OnPayListener) kept("Pay", 0);
        onAnswerThread(() -> l.onError(code, message));
    }

    public static void answerLogin(String method, boolean success, int code, String text)
            throws InterruptedException {
        OrvenaUnity.OnLoginCallback l = (OrvenaUnity.OnLoginCallback) kept(method, 0);
        onAnswerThread(() -> {
            if (success) {
                l.onSuccess(code, text);
            } else {
                l.onFail(code, text);
            }
        });
    }

    public static void answerOfferwallClosed() throws InterruptedException {
        OrvenaUnity.OnOfferwallListener l =
                (OrvenaUnity.OnOfferwallListener) kept("ShowOfferwall", 0);
        onAnswerThread(l::onClosed);
    }

    public static void answerCredited(int credits) throws InterruptedException {
        OrvenaUnity.OnGetOfferwallListener l =
                (OrvenaUnity.OnGetOfferwallListener) kept("GetOfferwall", 0);
        onAnswerThread(() -> l.onCredited(credits));
    }

    public static void answerCashout(boolean ok) throws InterruptedException {
        OrvenaUnity.OrvenaCashoutListener l =
                (OrvenaUnity.OrvenaCashoutListener) kept("CashOut", 0);
        onAnswerThread(() -> l.onResult(ok));
    }

    public static void answerGoldCashOut(String list) throws InterruptedException {
        OrvenaUnity.OnGetGoldCashOutListener l =
                (OrvenaUnity.OnGetGoldCashOutListener) kept("GetGoldCashOut", 0);
        onAnswerThread(() -> l.onResult(list));
    }

    /** Calls a listener method the C++ side does not know, to prove it is dropped safely. */
    public static void answerRewardWithObject() throws InterruptedException {
        Object l = kept("ShowRewardVideoAd", 0);
        onAnswerThread(() -> {
            try {
                java.lang.reflect.InvocationHandler h = java.lang.reflect.Proxy.getInvocationHandler(l);
                h.invoke(l, Object.class.getMethod("hashCode"), null);
                h.invoke(l, OrvenaUnity.OnRewardRevListener.class.getMethod("onReward", double.class),
                        new Object[] {"not a number"});
            } catch (Throwable t) {
                throw new RuntimeException(t);
            }
        });
    }
}
