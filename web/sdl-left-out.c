// What the browser build leaves out of SDL. The link routes SDL_ConvertSurface here
// (-Wl,--wrap=SDL_ConvertSurface, cmake/WebApp.cmake): its only caller in the game's link is the
// canvas's cursor made from a picture, which a phone never shows and the game never asks for, and
// with the real one come every pixel-format blitter and the run-length encoder (0.19 MB of wasm).
#include <SDL.h>

SDL_Surface* __wrap_SDL_ConvertSurface(SDL_Surface* src, const SDL_PixelFormat* format, Uint32 flags);

SDL_Surface* __wrap_SDL_ConvertSurface(SDL_Surface* src, const SDL_PixelFormat* format, Uint32 flags) {
    (void)src;
    (void)format;
    (void)flags;
    SDL_SetError("SDL_ConvertSurface is left out of the browser build");
    return NULL;
}
