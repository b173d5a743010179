package com.tinkerwit.sdk;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

/**
 * The Java side of a game listener: a proxy for one of the SDK's listener
 * interfaces forwards every interface call here, and this hands it to the
 * native listener behind {@code handle}. The native side is released when
 * the SDK drops the proxy and it is collected.
 */
public final class NativeListenerHandler implements InvocationHandler {
    private final long handle;

    public NativeListenerHandler(long handle) {
        this.handle = handle;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "hashCode":
                    return System.identityHashCode(proxy);
                case "equals":
                    return proxy == args[0];
                case "toString":
                    return "NativeListener@" + Integer.toHexString(System.identityHashCode(proxy));
                default:
                    return null;
            }
        }
        nativeCall(handle, method.getName(), args == null ? new Object[0] : args);
        return null;
    }

    @SuppressWarnings("deprecation")
    @Override
    protected void finalize() {
        nativeRelease(handle);
    }

    private static native void nativeCall(long handle, String method, Object[] args);

    private static native void nativeRelease(long handle);
}
