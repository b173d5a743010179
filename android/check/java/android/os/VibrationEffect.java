package android.os;

public abstract class VibrationEffect {
    public static VibrationEffect createWaveform(long[] timings, int repeat) {
        if (repeat < -1 || repeat >= timings.length) {
            throw new ArrayIndexOutOfBoundsException(repeat);
        }
        return new Waveform(timings.clone(), repeat);
    }

    /** What a waveform was made of. */
    public static final class Waveform extends VibrationEffect {
        public final long[] timings;
        public final int repeat;

        Waveform(long[] timings, int repeat) {
            this.timings = timings;
            this.repeat = repeat;
        }
    }
}
