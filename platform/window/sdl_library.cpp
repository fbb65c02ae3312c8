// SDL2, loaded when a window is first opened: the functions the window device calls are
// defined here and passed on to the library found then, so that a run that opens no window
// (an export, --help) loads no window library at all. A missing library reads as SDL_Init
// failing, with SDL_GetError naming it; every other function then does nothing.
#include <SDL.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

// Opened at the first call of a function in this file, whichever that is: the window device's open
// sets hints before SDL_Init, so the load happens there. The handle is kept until the process
// ends, and a failed load is kept as null and not tried again.
void* library() {
    static void* handle = nullptr;
    static std::once_flag once;
    // call_once makes a second thread wait until handle is set. RTLD_NOW resolves the library's
    // own needs here, so one that lacks a dependency fails at loading and not in the middle of a
    // later call.
    std::call_once(once, [] { handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

// Null when there is no library and also when the library found lacks the function; callers take
// their fallback either way.
void* symbol(const char* name) {
    void* h = library();
    // The test for null matters: with glibc a null handle is RTLD_DEFAULT, which searches the
    // whole program and could find the function of the same name defined here, which would then
    // call itself without end. Skipping dlsym also leaves dlopen's message for SDL_Init to read.
    return h != nullptr ? ::dlsym(h, name) : nullptr;
}

// Empty until SDL_Init fails for want of the library. Static, so that the pointer SDL_GetError
// returns outlives the call.
std::string& loadError() {
    static std::string text;
    return text;
}

}  // namespace

// Each: the library's function of that name, looked up once; `fallback` without the library.
#define SDL_PASS_ON(ret, name, params, args, fallback)            \
    extern "C" ret SDLCALL name params {                          \
        using Fn = ret(SDLCALL*) params;                          \
        static const Fn fn = reinterpret_cast<Fn>(symbol(#name)); \
        if (fn == nullptr) return fallback;                       \
        return fn args;                                           \
    }

// Written out, not passed on by the macro, because its fallback must also record the reason.
extern "C" int SDLCALL SDL_Init(Uint32 flags) {
    using Fn = int(SDLCALL*)(Uint32);
    static const Fn fn = reinterpret_cast<Fn>(symbol("SDL_Init"));
    if (fn == nullptr) {
        // dlerror hands out a message once and then returns null until the next failure, and a
        // std::string cannot be built from null; without a reason the text ends after "loaded".
        const char* why = ::dlerror();
        loadError() =
            std::string("the SDL2 library cannot be loaded") + (why ? ": " : "") + (why ? why : "");
        return -1;
    }
    return fn(flags);
}

extern "C" const char* SDLCALL SDL_GetError(void) {
    using Fn = const char*(SDLCALL*)(void);
    static const Fn fn = reinterpret_cast<Fn>(symbol("SDL_GetError"));
    // The pointer is good until SDL_Init next rewrites the text.
    if (fn == nullptr) return loadError().c_str();
    return fn();
}

// Fallbacks follow each function's own way of failing: -1 where 0 means success, null for things
// made, 0 from SDL_PollEvent so that a loop over events ends. They write nothing through pointer
// arguments, so callers set those first: outputSize starts from 0 x 0, which placement replaces by
// the page's size.
SDL_PASS_ON(int, SDL_ConvertPixels,
            (int w, int h, Uint32 sf, const void* s, int sp, Uint32 df, void* d, int dp),
            (w, h, sf, s, sp, df, d, dp), -1)
SDL_PASS_ON(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * w, int i, Uint32 f), (w, i, f),
            nullptr)
SDL_PASS_ON(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * r, Uint32 f, int a, int w, int h),
            (r, f, a, w, h), nullptr)
SDL_PASS_ON(SDL_Window*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, Uint32 f),
            (t, x, y, w, h, f), nullptr)
SDL_PASS_ON(void, SDL_Delay, (Uint32 ms), (ms), void())
SDL_PASS_ON(void, SDL_DestroyRenderer, (SDL_Renderer * r), (r), void())
SDL_PASS_ON(void, SDL_DestroyTexture, (SDL_Texture * t), (t), void())
SDL_PASS_ON(void, SDL_DestroyWindow, (SDL_Window * w), (w), void())
SDL_PASS_ON(Uint8, SDL_EventState, (Uint32 t, int s), (t, s), 0)
SDL_PASS_ON(int, SDL_GetCurrentDisplayMode, (int i, SDL_DisplayMode* m), (i, m), -1)
SDL_PASS_ON(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
SDL_PASS_ON(int, SDL_GetDisplayUsableBounds, (int i, SDL_Rect* r), (i, r), -1)
SDL_PASS_ON(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y), 0)
SDL_PASS_ON(int, SDL_GetRendererOutputSize, (SDL_Renderer * r, int* w, int* h), (r, w, h), -1)
SDL_PASS_ON(int, SDL_GetWindowDisplayIndex, (SDL_Window * w), (w), -1)
SDL_PASS_ON(void, SDL_GetWindowSize, (SDL_Window * win, int* w, int* h), (win, w, h), void())
SDL_PASS_ON(void, SDL_GetWindowSizeInPixels, (SDL_Window * win, int* w, int* h), (win, w, h),
            void())
SDL_PASS_ON(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * w), (w), nullptr)
SDL_PASS_ON(int, SDL_LockSurface, (SDL_Surface * s), (s), -1)
SDL_PASS_ON(int, SDL_PollEvent, (SDL_Event * e), (e), 0)
SDL_PASS_ON(void, SDL_Quit, (void), (), void())
SDL_PASS_ON(int, SDL_RenderClear, (SDL_Renderer * r), (r), -1)
SDL_PASS_ON(int, SDL_RenderCopy,
            (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d), (r, t, s, d),
            -1)
SDL_PASS_ON(void, SDL_RenderPresent, (SDL_Renderer * r), (r), void())
SDL_PASS_ON(SDL_bool, SDL_SetHint, (const char* n, const char* v), (n, v), SDL_FALSE)
SDL_PASS_ON(int, SDL_SetRenderDrawColor, (SDL_Renderer * r, Uint8 a, Uint8 b, Uint8 c, Uint8 d),
            (r, a, b, c, d), -1)
SDL_PASS_ON(void, SDL_SetWindowTitle, (SDL_Window * w, const char* t), (w, t), void())
SDL_PASS_ON(int, SDL_ShowCursor, (int t), (t), -1)
SDL_PASS_ON(void, SDL_StartTextInput, (void), (), void())
SDL_PASS_ON(void, SDL_UnlockSurface, (SDL_Surface * s), (s), void())
SDL_PASS_ON(int, SDL_UpdateTexture, (SDL_Texture * t, const SDL_Rect* r, const void* p, int pitch),
            (t, r, p, pitch), -1)
SDL_PASS_ON(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * w, const SDL_Rect* r, int n),
            (w, r, n), -1)
SDL_PASS_ON(void, SDL_WarpMouseInWindow, (SDL_Window * w, int x, int y), (w, x, y), void())
SDL_PASS_ON(void, SDL_free, (void* m), (m), void())
