package android.net;

public class NetworkCapabilities {
    public static final int NET_CAPABILITY_INTERNET = 12;
    public static final int TRANSPORT_CELLULAR = 0;
    public static final int TRANSPORT_WIFI = 1;

    protected NetworkCapabilities() {}

    public boolean hasCapability(int capability) {
        throw new RuntimeException("Stub!");
    }

    public boolean hasTransport(int transportType) {
        throw new RuntimeException("Stub!");
    }
}
