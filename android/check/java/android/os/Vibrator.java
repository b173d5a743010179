package android.os;

public abstract class Vibrator {
    public abstract boolean hasVibrator();

    public void vibrate(long[] pattern, int repeat) {
        throw new RuntimeException("Stub!");
    }

    public void vibrate(VibrationEffect vibe) {
        throw new RuntimeException("Stub!");
    }
}
