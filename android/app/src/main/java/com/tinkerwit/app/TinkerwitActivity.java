package com.tinkerwit.app;

import org.libsdl.app.SDLActivity;

/**
 * The app's one activity: SDL's, loading SDL and the game's native library
 * (libmain.so, whose SDL_main runs the game). The game sets SDL's hints itself
 * (portrait, the back key, the accelerometer), so nothing else is overridden.
 */
public class TinkerwitActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // SDL's image, font and sound libraries are linked into libmain.so.
        return new String[] {"SDL2", "main"};
    }
}
