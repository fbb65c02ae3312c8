// The SDL2 window device.
//
// The window is resizable; the renderer keeps a logical size of 1024 x 768, so the picture is
// scaled to fit with its aspect kept (nearest pixel), and mouse positions are mapped back to
// those pixels. The console's visible page is shown again only when its version moved on (or
// the window was exposed or resized): presenting every pass of a 10 ms polling loop would
// keep a processor busy for nothing.
//
// Input is taken from events, not from the current state alone: a click quicker than one pass
// of the program's loop would otherwise be missed, and several keys can arrive between two
// polls (up to sixteen wait, as in a keyboard buffer). Closing the window, SIGINT and SIGTERM (SDL
// turns both into a quit event) make every later pollKey return Escape, so each loop of the program
// leaves through its own Escape path and the program ends normally.
#include "platform/window/window_device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <deque>

#include "platform/console.h"
#include "platform/present.h"

namespace {

constexpr int kW = Console::kWidth;
constexpr int kH = Console::kHeight;
// Longest single pause inside sleepMs: events are pumped between slices.
constexpr int kSliceMs = 10;
// From this pause length up, a waiting key ends the pause early.
constexpr int kKeyEndsSleepMs = 100;
// Shortest time between two presents of a changing page (about 60 a second): a marker drag
// changes the page on every pass of the 100-a-second loop, and the display cannot show more
// anyway. A change held back is shown by the next device call after the gap.
constexpr auto kPresentGap = std::chrono::milliseconds(15);
// Keys waiting to be read, at most: a PC keyboard buffer's worth. The programs read one key per
// pass of a loop, so keys typed ahead beyond it are dropped, as the keyboard controller drops
// them; a queue of every key would leave the program working through a burst of typing for
// minutes, deaf to an Escape typed after it.
constexpr size_t kKeyBuffer = 16;
// Events are read at most once a millisecond: one pass of a loop calls the device three
// times in a row.
constexpr auto kPumpGap = std::chrono::milliseconds(1);

using Clock = std::chrono::steady_clock;

std::string twoChar(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

// Keys that reach the program as a key-down rather than as text: editing keys, function and
// cursor keys (0 then the PC scan code) and the keypad (its characters whatever the state of
// Num Lock). Empty for every other key.
std::string keyDownText(const SDL_KeyboardEvent& e, bool& keypadChar) {
    keypadChar = false;
    switch (e.keysym.scancode) {
        case SDL_SCANCODE_KP_0:
            keypadChar = true;
            return "0";
        case SDL_SCANCODE_KP_1:
            keypadChar = true;
            return "1";
        case SDL_SCANCODE_KP_2:
            keypadChar = true;
            return "2";
        case SDL_SCANCODE_KP_3:
            keypadChar = true;
            return "3";
        case SDL_SCANCODE_KP_4:
            keypadChar = true;
            return "4";
        case SDL_SCANCODE_KP_5:
            keypadChar = true;
            return "5";
        case SDL_SCANCODE_KP_6:
            keypadChar = true;
            return "6";
        case SDL_SCANCODE_KP_7:
            keypadChar = true;
            return "7";
        case SDL_SCANCODE_KP_8:
            keypadChar = true;
            return "8";
        case SDL_SCANCODE_KP_9:
            keypadChar = true;
            return "9";
        case SDL_SCANCODE_KP_PERIOD:
            keypadChar = true;
            return ".";
        case SDL_SCANCODE_KP_MINUS:
            keypadChar = true;
            return "-";
        case SDL_SCANCODE_KP_PLUS:
            keypadChar = true;
            return "+";
        case SDL_SCANCODE_KP_MULTIPLY:
            keypadChar = true;
            return "*";
        case SDL_SCANCODE_KP_DIVIDE:
            keypadChar = true;
            return "/";
        case SDL_SCANCODE_KP_ENTER:
            return "\r";
        default:
            break;
    }
    switch (e.keysym.sym) {
        case SDLK_RETURN:
            return "\r";
        case SDLK_ESCAPE:
            return "\x1b";
        case SDLK_BACKSPACE:
            return "\b";
        case SDLK_TAB:
            return "\t";
        case SDLK_F1:
            return twoChar(59);
        case SDLK_F2:
            return twoChar(60);
        case SDLK_F3:
            return twoChar(61);
        case SDLK_F4:
            return twoChar(62);
        case SDLK_F5:
            return twoChar(63);
        case SDLK_F6:
            return twoChar(64);
        case SDLK_F7:
            return twoChar(65);
        case SDLK_F8:
            return twoChar(66);
        case SDLK_F9:
            return twoChar(67);
        case SDLK_F10:
            return twoChar(68);
        case SDLK_F11:
            return twoChar(133);
        case SDLK_F12:
            return twoChar(134);
        case SDLK_HOME:
            return twoChar(71);
        case SDLK_UP:
            return twoChar(72);
        case SDLK_PAGEUP:
            return twoChar(73);
        case SDLK_LEFT:
            return twoChar(75);
        case SDLK_RIGHT:
            return twoChar(77);
        case SDLK_END:
            return twoChar(79);
        case SDLK_DOWN:
            return twoChar(80);
        case SDLK_PAGEDOWN:
            return twoChar(81);
        case SDLK_INSERT:
            return twoChar(82);
        case SDLK_DELETE:
            return twoChar(83);
        default:
            return {};
    }
}

int buttonBits(uint32_t sdlMask) {
    int b = 0;
    if (sdlMask & SDL_BUTTON_LMASK) b |= 1;
    if (sdlMask & SDL_BUTTON_RMASK) b |= 2;
    if (sdlMask & SDL_BUTTON_MMASK) b |= 4;
    return b;
}

int buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

class WindowDevice : public Device {
  public:
    explicit WindowDevice(const Console& con) : con_(con), start_(Clock::now()) {}
    ~WindowDevice() override;

    bool open(const char* title, std::string& error);

    MouseState pollMouse() override;
    void placeMouse(int x, int y) override;
    std::string pollKey() override;
    void sleepMs(int ms) override;
    double seconds() override;

  private:
    void pump();
    void handle(const SDL_Event& e);
    void showIfChanged();
    void queueKey(std::string k);

    const Console& con_;
    Clock::time_point start_;
    Clock::time_point lastPump_{};
    Clock::time_point lastPresent_{};
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Presenter presenter_;
    uint64_t shownVersion_ = 0;
    bool shownOnce_ = false;
    bool exposed_ = true;  // the window needs drawing even if the page did not change
    std::deque<std::string> keys_;
    // The keypad character just queued from a key-down; the text event that follows it for the
    // same key (with Num Lock on) is dropped, so the character is queued once.
    char keypadEcho_ = 0;
    int heldButtons_ = 0;  // presses seen in events since the last pollMouse
    int wheel_ = 0;
    bool quit_ = false;
};

WindowDevice::~WindowDevice() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool WindowDevice::open(const char* title, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The picture is small and changes rarely: SDL's own software renderer on the window's
    // shared-memory framebuffer costs least. An OpenGL renderer on a display without a
    // graphics card (Mesa's software rasteriser, as under Xvfb) took five times the processor
    // time while a marker was dragged. The environment variables of the same names still
    // choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                " (no display? on a machine without one, run it under xvfb-run)";
        return false;
    }
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string drv = driver ? driver : "";
    if (drv.empty() || drv == "offscreen" || drv == "dummy") {
        error = "no display found (the video driver would be \"" + drv +
                "\", which shows nothing); set DISPLAY or run it under xvfb-run";
        return false;
    }
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, kW, kH);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    if (!texture_) {
        error = std::string("cannot make the window's picture: ") + SDL_GetError();
        return false;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_StartTextInput();
    showIfChanged();
    return true;
}

void WindowDevice::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    exposed_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The texture's contents may be gone: upload the whole picture again.
            presenter_.invalidate();
            shownOnce_ = false;
            exposed_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            heldButtons_ |= buttonBit(e.button.button);
            break;
        case SDL_MOUSEWHEEL: {
            const int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            wheel_ += dy;
            break;
        }
        case SDL_KEYDOWN: {
            keypadEcho_ = 0;
            bool keypadChar = false;
            std::string k = keyDownText(e.key, keypadChar);
            if (!k.empty()) {
                if (keypadChar) keypadEcho_ = k[0];
                queueKey(std::move(k));
            }
            break;
        }
        case SDL_TEXTINPUT: {
            const char* t = e.text.text;
            if (keypadEcho_ && t[0] == keypadEcho_ && t[1] == '\0') {
                keypadEcho_ = 0;
                break;
            }
            for (; *t; ++t) {
                const unsigned char c = static_cast<unsigned char>(*t);
                if (c >= 32 && c < 127) queueKey(std::string(1, static_cast<char>(c)));
            }
            break;
        }
        default:
            break;
    }
}

void WindowDevice::queueKey(std::string k) {
    if (keys_.size() < kKeyBuffer) keys_.push_back(std::move(k));
}

void WindowDevice::pump() {
    const Clock::time_point now = Clock::now();
    if (now - lastPump_ < kPumpGap) return;
    lastPump_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void WindowDevice::showIfChanged() {
    const uint64_t v = con_.visibleVersion();
    const bool changed = !shownOnce_ || v != shownVersion_;
    if (!changed && !exposed_) return;
    const Clock::time_point now = Clock::now();
    if (!exposed_ && shownOnce_ && now - lastPresent_ < kPresentGap) return;
    lastPresent_ = now;
    if (changed) {
        const Presenter::Band band = presenter_.update(con_);
        if (!band.empty()) {
            const SDL_Rect r{band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0};
            SDL_UpdateTexture(texture_, &r,
                              presenter_.pixels() + static_cast<size_t>(band.y0) * kW + band.x0,
                              kW * static_cast<int>(sizeof(uint32_t)));
        }
        shownVersion_ = v;
        shownOnce_ = true;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    exposed_ = false;
}

MouseState WindowDevice::pollMouse() {
    pump();
    showIfChanged();
    int wx = 0, wy = 0;
    const uint32_t mask = SDL_GetMouseState(&wx, &wy);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
    MouseState m;
    m.x = std::clamp(static_cast<int>(lx), 0, kW - 1);
    m.y = std::clamp(static_cast<int>(ly), 0, kH - 1);
    m.wheel = wheel_;
    m.buttons = quit_ ? 0 : (buttonBits(mask) | heldButtons_);
    heldButtons_ = 0;
    return m;
}

void WindowDevice::placeMouse(int x, int y) {
    pump();
    showIfChanged();
    int wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(std::clamp(x, 0, kW - 1)) + 0.5f,
                              static_cast<float>(std::clamp(y, 0, kH - 1)) + 0.5f, &wx, &wy);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_WarpMouseInWindow(window_, wx, wy);
}

std::string WindowDevice::pollKey() {
    pump();
    showIfChanged();
    if (quit_) return "\x1b";
    if (keys_.empty()) return {};
    std::string k = std::move(keys_.front());
    keys_.pop_front();
    return k;
}

void WindowDevice::sleepMs(int ms) {
    pump();
    showIfChanged();
    if (ms <= 0) return;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (ms >= kKeyEndsSleepMs && (quit_ || !keys_.empty())) return;
        const auto now = Clock::now();
        if (now >= end) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        SDL_Delay(static_cast<uint32_t>(std::clamp<long long>(left, 1, kSliceMs)));
        pump();
        showIfChanged();
    }
}

double WindowDevice::seconds() {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

}  // namespace

std::unique_ptr<Device> openWindowDevice(const Console& con, const char* title,
                                         std::string& error) {
    auto dev = std::make_unique<WindowDevice>(con);
    if (!dev->open(title, error)) return nullptr;
    return dev;
}
