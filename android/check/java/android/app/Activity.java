package android.app;

import android.content.Context;
import android.content.Intent;
import android.content.res.AssetManager;

public class Activity extends Context {
    @Override
    public Object getSystemService(String name) {
        throw new RuntimeException("Stub!");
    }

    @Override
    public AssetManager getAssets() {
        throw new RuntimeException("Stub!");
    }

    @Override
    public void startActivity(Intent intent) {
        throw new RuntimeException("Stub!");
    }

    /** The check build has no UI thread of its own: the action runs at once. */
    public final void runOnUiThread(Runnable action) {
        action.run();
    }

    public boolean moveTaskToBack(boolean nonRoot) {
        throw new RuntimeException("Stub!");
    }
}
