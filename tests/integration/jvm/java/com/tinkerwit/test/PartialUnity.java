package com.tinkerwit.test;

/** An SDK class that lacks most methods and has one with another signature. */
public class PartialUnity {
    public static boolean RewardAdIsReady() {
        return true;
    }

    public static void Event(String kind, String name) {}
}
