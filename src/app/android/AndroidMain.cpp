// SDL's entry point on Android: SDLActivity loads libmain.so and calls
// SDL_main, which SDL_main.h makes of this main on that platform.

#include <SDL.h>
#include <SDL_main.h>

#include "app/android/PhoneRunner.h"

int main(int, char**) {
    return tw::RunPhone();
}
