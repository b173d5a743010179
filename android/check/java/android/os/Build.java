package android.os;

public class Build {
    public static class VERSION {
        /** Not a constant on a device either: it is read at run time, so tests may set it. */
        public static int SDK_INT = 34;
    }
}
