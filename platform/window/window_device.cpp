// The SDL2 window device.
//
// The window opens at the largest whole multiple of the program's size that fits the screen's
// usable area (1024 x 768 on all but large screens), and is resizable. At the program's own
// size of 1024 x 768 the pixels go straight
// into the window's surface, and only the strips that changed are sent to the display. At any
// other size a renderer takes over (a window has either, so the one is made when the other is
// dropped, as the size changes): the picture is scaled to the largest size of its shape that
// fits, centred between black bars, and drawn whole at every present, since what a renderer
// showed before is gone after a present. Mouse positions are mapped back to the program's
// pixels.
// Upwards it is scaled by nearest pixel, so every pixel stays sharp. Downwards each window
// pixel takes the average colour of the area of the program's pixels it covers: nearest
// pixel would drop whole rows and columns, and with them strokes of the text. The console's
// visible page is shown again only when its version moved on (or the window was exposed or
// resized): presenting every pass of a 10 ms polling loop would keep a processor busy for
// nothing.
//
// Input is taken from events, not from the current state alone: a click quicker than one pass
// of the program's loop would otherwise be missed, and several keys can arrive between two
// polls (up to sixteen wait, as in a keyboard buffer). Closing the window, SIGINT and SIGTERM (SDL
// turns both into a quit event), SIGHUP and SIGUSR1 (platform/quit_signals.h) make every later
// pollKey return Escape, so each loop of the program leaves through its own Escape path and the
// program ends normally; SIGPIPE is ignored. A file or folder dropped on
// the window waits for the program to ask for it; a newer drop replaces one not yet taken.
#include "platform/window/window_device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/console.h"
#include "platform/present.h"
#include "platform/quit_signals.h"

namespace {

constexpr int kW = Console::kWidth;
constexpr int kH = Console::kHeight;
// Longest single pause inside sleepMs: events are pumped between slices.
constexpr int kSliceMs = 10;
// From this pause length up, a waiting key ends the pause early.
constexpr int kKeyEndsSleepMs = 100;
// Presents of a changing page a second, at most: the screen's refresh rate, and never more
// than 60 (also when the rate is unknown, as under a virtual display). A marker drag or point
// stepping changes the page on every pass of the program's loop, hundreds of times a second,
// and the screen cannot show more anyway. A change held back is shown by the next device call
// after the gap.
constexpr int kMostPresentsPerSecond = 60;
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

// The size the window opens at, in page sizes: the largest whole number of them that fits the
// display's usable area (the screen less the desktop's panels) both ways, and 1 where even one
// does not fit or the area is unknown. A whole number keeps every pixel a square of equal
// window pixels, as scaling by nearest pixel to any other size would not.
int openingScale(int display) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / kW, usable.h / kH));
}

// Where the picture goes in a window output of ow x oh pixels: the largest rectangle of the
// page's shape that fits, centred.
SDL_Rect fitIn(int ow, int oh) {
    SDL_Rect r;
    if (static_cast<int64_t>(ow) * kH >= static_cast<int64_t>(oh) * kW) {
        r.h = oh;
        r.w = static_cast<int>(static_cast<int64_t>(oh) * kW / kH);
    } else {
        r.w = ow;
        r.h = static_cast<int>(static_cast<int64_t>(ow) * kH / kW);
    }
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

// The page's 0x00RRGGBB pixels averaged down to a smaller size. Output pixel X covers source
// columns X S / D .. (X + 1) S / D (S the page's width, D the output's); in units of 1 / D of a
// source column every overlap is a whole number, and the weights of one output pixel add up
// to S. Rows the same. Each source row is first averaged across (red and blue side by side in
// one 64-bit sum, 32 bits each, green on its own), then neighbouring rows are averaged down;
// a source row shared by two output rows is averaged across once.
class AreaScaler {
  public:
    void setSize(int w, int h) {
        w_ = w;
        h_ = h;
        makeTaps(kW, w, cols_);
        makeTaps(kH, h, rows_);
        out_.assign(static_cast<size_t>(w) * h, 0);
        accRB_.assign(static_cast<size_t>(w), 0);
        accG_.assign(static_cast<size_t>(w), 0);
        for (Across& a : across_) {
            a.rb.assign(static_cast<size_t>(w), 0);
            a.g.assign(static_cast<size_t>(w), 0);
        }
    }
    int width() const { return w_; }
    int height() const { return h_; }
    const uint32_t* pixels() const { return out_.data(); }

    // Brings the output up to date where it covers source rows y0 .. y1 - 1 and columns
    // x0 .. x1 - 1, and returns that part of the output.
    SDL_Rect update(const uint32_t* src, int x0, int x1, int y0, int y1) {
        const int X0 = static_cast<int>(static_cast<int64_t>(x0) * w_ / kW);
        const int X1 =
            std::min(w_, static_cast<int>((static_cast<int64_t>(x1) * w_ + kW - 1) / kW));
        const int Y0 = static_cast<int>(static_cast<int64_t>(y0) * h_ / kH);
        const int Y1 =
            std::min(h_, static_cast<int>((static_cast<int64_t>(y1) * h_ + kH - 1) / kH));
        constexpr uint64_t kTotal = static_cast<uint64_t>(kW) * kH;
        for (Across& a : across_) a.row = -1;
        for (int Y = Y0; Y < Y1; ++Y) {
            uint64_t* rb = accRB_.data();
            uint32_t* g = accG_.data();
            std::fill(rb + X0, rb + X1, uint64_t{0});
            std::fill(g + X0, g + X1, 0u);
            const Taps::Span& rs = rows_.span[Y];
            for (int t = 0; t < rs.count; ++t) {
                const Across& a = across(src, rs.first + t, X0, X1);
                const uint64_t wr = rows_.weight[rs.at + t];
                const uint64_t* arb = a.rb.data();
                const uint32_t* ag = a.g.data();
                for (int X = X0; X < X1; ++X) {
                    rb[X] += wr * arb[X];
                    g[X] += static_cast<uint32_t>(wr) * ag[X];
                }
            }
            uint32_t* out = &out_[static_cast<size_t>(Y) * w_];
            for (int X = X0; X < X1; ++X) {
                const uint64_t r = ((rb[X] >> 32) + kTotal / 2) / kTotal;
                const uint64_t b = ((rb[X] & 0xffffffffu) + kTotal / 2) / kTotal;
                const uint64_t gg = (g[X] + kTotal / 2) / kTotal;
                out[X] = static_cast<uint32_t>(r << 16 | gg << 8 | b);
            }
        }
        return SDL_Rect{X0, Y0, X1 - X0, Y1 - Y0};
    }

  private:
    struct Taps {
        struct Span {
            int first, count, at;  // first source pixel, how many, where their weights start
        };
        std::vector<Span> span;
        std::vector<uint32_t> weight;
    };
    // One source row averaged across, for output columns X0 .. X1 - 1 of the present update.
    struct Across {
        int row = -1;
        std::vector<uint64_t> rb;
        std::vector<uint32_t> g;
    };

    static void makeTaps(int s, int d, Taps& taps) {
        taps.span.assign(static_cast<size_t>(d), {});
        taps.weight.clear();
        for (int o = 0; o < d; ++o) {
            const int64_t lo = static_cast<int64_t>(o) * s, hi = lo + s;
            const int first = static_cast<int>(lo / d), last = static_cast<int>((hi - 1) / d);
            taps.span[o] = {first, last - first + 1, static_cast<int>(taps.weight.size())};
            for (int k = first; k <= last; ++k)
                taps.weight.push_back(
                    static_cast<uint32_t>(std::min<int64_t>(hi, static_cast<int64_t>(k + 1) * d) -
                                          std::max<int64_t>(lo, static_cast<int64_t>(k) * d)));
        }
    }

    // Source row j averaged across. Rows are asked for in rising order, and only the last row
    // of one output row is asked for again (as the first of the next): two slots suffice.
    const Across& across(const uint32_t* src, int j, int X0, int X1) {
        if (across_[0].row == j) return across_[0];
        if (across_[1].row == j) return across_[1];
        Across& a = across_[0].row < across_[1].row ? across_[0] : across_[1];
        a.row = j;
        const uint32_t* row = src + static_cast<size_t>(j) * kW;
        for (int X = X0; X < X1; ++X) {
            const Taps::Span& cs = cols_.span[X];
            uint64_t rb = 0;
            uint32_t g = 0;
            for (int k = 0; k < cs.count; ++k) {
                const uint32_t p = row[cs.first + k], wc = cols_.weight[cs.at + k];
                rb += wc * ((static_cast<uint64_t>(p & 0xff0000) << 16) | (p & 0xff));
                g += wc * (p >> 8 & 0xff);
            }
            a.rb[X] = rb;
            a.g[X] = g;
        }
        return a;
    }

    int w_ = 0, h_ = 0;
    Taps cols_, rows_;
    std::vector<uint32_t> out_;
    std::vector<uint64_t> accRB_;  // one output row's red (high half) and blue sums
    std::vector<uint32_t> accG_;
    Across across_[2];
};

class WindowDevice : public Device {
  public:
    WindowDevice(const Console& con, bool paced) : con_(con), start_(Clock::now()), paced_(paced) {}
    ~WindowDevice() override;

    bool open(const char* title, std::string& error);

    MouseState pollMouse() override;
    void placeMouse(int x, int y) override;
    std::string pollKey() override;
    bool keyWaiting() override;
    void sleepMs(int ms) override;
    double seconds() override;
    void workedOn(uint64_t bytes) override;
    void setTitle(const std::string& title) override;
    std::string pollDrop() override;
    std::vector<std::string> pollDropMore() override;

  private:
    void pump();
    void handle(const SDL_Event& e);
    void showIfChanged();
    // The strips of the picture that changed sent from the window's surface to the display,
    // converted into it first unless the presenter converts straight into it (direct); false
    // when the surface cannot be used.
    bool presentOnSurface(SDL_Surface* surface, bool direct);
    // The picture scaled into the window through the renderer, made when there is none.
    void presentWithRenderer();
    bool makeRenderer(std::string& error);
    void dropRenderer();
    void queueKey(std::string k);
    // The size of the window's output in pixels: the renderer's, or the window's own.
    void outputSize(int& w, int& h);
    // The picture's place in the window's output, and the output's size per window pixel.
    SDL_Rect placement(double& perWindowX, double& perWindowY);

    const Console& con_;
    Clock::time_point start_;
    Clock::time_point lastPump_{};
    Clock::time_point lastPresent_{};
    Clock::duration presentGap_ = std::chrono::microseconds(1000000 / kMostPresentsPerSecond);
    bool paced_;  // presents are held to presentGap_ apart
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    // The window's surface takes 32-bit pixels, and was last given the whole picture since it
    // was made (a new size makes a new one).
    bool surfaceUsable_ = false;
    bool surfaceShown_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool textureValid_ = false;  // the texture holds the whole picture as presenter_ has it
    // The picture averaged down to a window smaller than the page, and whether it is up to
    // date with presenter_.
    SDL_Texture* smallTexture_ = nullptr;
    AreaScaler scaler_;
    bool smallValid_ = false;
    Presenter presenter_;
    std::vector<Presenter::Strip> strips_;  // what changed since the last present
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
    std::string drop_;  // the last path dropped on the window and not yet taken
    // The paths dropped together with it, and those of the drop pollDrop gave last.
    std::vector<std::string> dropMore_, dropMoreTaken_;
    bool dropping_ = false;     // between the start and the end of a drop of several
    bool dropStarted_ = false;  // the drop under way has given its first path
};

WindowDevice::~WindowDevice() {
    dropRenderer();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool WindowDevice::makeRenderer(std::string& error) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    if (!texture_) {
        error = std::string("cannot make the window's picture: ") + SDL_GetError();
        dropRenderer();
        return false;
    }
    textureValid_ = false;
    smallValid_ = false;
    return true;
}

void WindowDevice::dropRenderer() {
    if (smallTexture_) SDL_DestroyTexture(smallTexture_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    smallTexture_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    textureValid_ = false;
    smallValid_ = false;
    surfaceShown_ = false;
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
    // The title is UTF-8 ("reflview — examples"), and X turns it into the window's name
    // through the character type of the locale: in the "C" locale every program starts in,
    // a title with a character beyond ASCII would not reach the window's UTF-8 name. C.UTF-8
    // classifies ASCII as "C" does and changes nothing else the programs read.
    std::setlocale(LC_CTYPE, "C.UTF-8");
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
    // On a screen with room for it the window opens at a whole multiple of the page's size,
    // each pixel a square of window pixels: 1024 x 768 is a small part of a large screen.
    const int scale = openingScale(0);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(0), kW * scale, kH * scale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // The surface of a window of the program's size, or else a renderer from the start.
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    surfaceUsable_ = surface && surface->format->BytesPerPixel == 4;
    if (!surfaceUsable_ && !makeRenderer(error)) return false;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 &&
        mode.refresh_rate < kMostPresentsPerSecond)
        presentGap_ = std::chrono::microseconds(1000000 / mode.refresh_rate);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_StartTextInput();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
    catchQuitSignals();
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
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    surfaceShown_ = false;  // the window's surface is made anew
                    exposed_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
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
            textureValid_ = false;
            smallValid_ = false;
            exposed_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            heldButtons_ |= buttonBit(e.button.button);
            break;
        case SDL_DROPBEGIN:
            dropping_ = true;
            dropStarted_ = false;
            break;
        case SDL_DROPCOMPLETE:
            dropping_ = false;
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                // The files of one drop come one after the other: the first is the drop, the
                // others go with it.
                if (dropping_ && dropStarted_) {
                    dropMore_.push_back(e.drop.file);
                } else {
                    drop_ = e.drop.file;
                    dropMore_.clear();
                    dropStarted_ = dropping_;
                }
                SDL_free(e.drop.file);
            }
            break;
        case SDL_DROPTEXT:  // dragged text, not a file: nothing to open
            if (e.drop.file) SDL_free(e.drop.file);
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
    if (quitSignalled()) quit_ = true;
    const Clock::time_point now = Clock::now();
    if (now - lastPump_ < kPumpGap) return;
    // Made anew from its count: a plain copy draws a false dangling-pointer warning from
    // GCC 12 once this is inlined.
    lastPump_ = Clock::time_point(now.time_since_epoch());
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void WindowDevice::showIfChanged() {
    const uint64_t v = con_.visibleVersion();
    const bool changed = !shownOnce_ || v != shownVersion_;
    if (!changed && !exposed_) return;
    const Clock::time_point now = Clock::now();
    if (paced_ && !exposed_ && shownOnce_ && now - lastPresent_ < presentGap_) return;
    lastPresent_ = now;
    // At the program's own size the window's surface, where the pixels are converted straight
    // into when it holds them as the presenter makes them.
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    SDL_Surface* surface = nullptr;
    if (surfaceUsable_ && ow == kW && oh == kH) {
        if (renderer_) dropRenderer();
        surface = SDL_GetWindowSurface(window_);
        if (surface &&
            (surface->w != kW || surface->h != kH || surface->format->BytesPerPixel != 4))
            surface = nullptr;
    }
    const bool direct = surface && surface->format->format == SDL_PIXELFORMAT_RGB888 &&
                        !SDL_MUSTLOCK(surface) && surface->pitch % 4 == 0;
    presenter_.convertInto(direct ? static_cast<uint32_t*>(surface->pixels) : nullptr,
                           direct ? surface->pitch / 4 : 0);
    if (direct && !surfaceShown_) presenter_.invalidate();  // a new surface holds nothing yet
    strips_.clear();
    if (changed || !presenter_.converted()) {
        if (!presenter_.update(con_).empty()) strips_ = presenter_.strips();
        shownVersion_ = v;
        shownOnce_ = true;
    }
    if (!(surface && presentOnSurface(surface, direct))) presentWithRenderer();
    exposed_ = false;
}

bool WindowDevice::presentOnSurface(SDL_Surface* surface, bool direct) {
    // A new surface, or a window uncovered: the whole picture.
    if (!surfaceShown_ || exposed_) {
        strips_.clear();
        strips_.push_back({0, 0, kW, kH});
    }
    if (strips_.empty()) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    std::vector<SDL_Rect> rects;
    rects.reserve(strips_.size());
    for (const Presenter::Strip& st : strips_) {
        if (!direct) {
            const uint32_t* from = presenter_.pixels() + static_cast<size_t>(st.y) * kW + st.x;
            uint8_t* to = static_cast<uint8_t*>(surface->pixels) +
                          static_cast<size_t>(st.y) * surface->pitch +
                          static_cast<size_t>(st.x) * 4;
            SDL_ConvertPixels(st.w, st.h, SDL_PIXELFORMAT_RGB888, from, kW * 4,
                              surface->format->format, to, surface->pitch);
        }
        rects.push_back({st.x, st.y, st.w, st.h});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
        return false;
    surfaceShown_ = true;
    return true;
}

void WindowDevice::presentWithRenderer() {
    std::string error;
    if (!renderer_ && !makeRenderer(error)) return;
    const int pitch = kW * static_cast<int>(sizeof(uint32_t));
    if (!textureValid_) {
        strips_.clear();
        strips_.push_back({0, 0, kW, kH});
        smallValid_ = false;
    }
    for (const Presenter::Strip& st : strips_) {
        const SDL_Rect r{st.x, st.y, st.w, st.h};
        SDL_UpdateTexture(texture_, &r, presenter_.pixels() + static_cast<size_t>(st.y) * kW + st.x,
                          pitch);
    }
    textureValid_ = true;
    double perX = 1, perY = 1;
    const SDL_Rect dest = placement(perX, perY);
    SDL_Texture* shown = texture_;
    if (dest.w < kW) {
        if (!smallTexture_ || scaler_.width() != dest.w || scaler_.height() != dest.h) {
            if (smallTexture_) SDL_DestroyTexture(smallTexture_);
            smallTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                              SDL_TEXTUREACCESS_STREAMING, dest.w, dest.h);
            scaler_.setSize(dest.w, dest.h);
            smallValid_ = false;
        }
        if (smallTexture_) {
            if (!smallValid_) {
                strips_.clear();
                strips_.push_back({0, 0, kW, kH});
            }
            for (const Presenter::Strip& st : strips_) {
                const SDL_Rect r =
                    scaler_.update(presenter_.pixels(), st.x, st.x + st.w, st.y, st.y + st.h);
                if (r.w > 0 && r.h > 0)
                    SDL_UpdateTexture(smallTexture_, &r,
                                      scaler_.pixels() + static_cast<size_t>(r.y) * dest.w + r.x,
                                      dest.w * static_cast<int>(sizeof(uint32_t)));
            }
            smallValid_ = true;
            shown = smallTexture_;
        }
    }
    // The bars are cleared only when there are any: elsewhere the picture covers the whole
    // window, and clearing it first would fill every pixel twice on every present.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (dest.x != 0 || dest.y != 0 || dest.w != ow || dest.h != oh) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, shown, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

void WindowDevice::outputSize(int& w, int& h) {
    w = h = 0;
    if (!renderer_) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        w = h = 0;
    }
}

SDL_Rect WindowDevice::placement(double& perWindowX, double& perWindowY) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    outputSize(ow, oh);
    if (ow <= 0 || oh <= 0) {
        ow = kW;
        oh = kH;
    }
    SDL_GetWindowSize(window_, &ww, &wh);
    perWindowX = ww > 0 ? static_cast<double>(ow) / ww : 1.0;
    perWindowY = wh > 0 ? static_cast<double>(oh) / wh : 1.0;
    return fitIn(ow, oh);
}

MouseState WindowDevice::pollMouse() {
    pump();
    showIfChanged();
    int wx = 0, wy = 0;
    const uint32_t mask = SDL_GetMouseState(&wx, &wy);
    double perX = 1, perY = 1;
    const SDL_Rect at = placement(perX, perY);
    const double lx = std::floor((wx * perX - at.x) * kW / at.w);
    const double ly = std::floor((wy * perY - at.y) * kH / at.h);
    MouseState m;
    m.x = static_cast<int>(std::clamp(lx, 0.0, kW - 1.0));
    m.y = static_cast<int>(std::clamp(ly, 0.0, kH - 1.0));
    m.wheel = wheel_;
    m.buttons = quit_ ? 0 : (buttonBits(mask) | heldButtons_);
    heldButtons_ = 0;
    return m;
}

void WindowDevice::placeMouse(int x, int y) {
    pump();
    showIfChanged();
    double perX = 1, perY = 1;
    const SDL_Rect at = placement(perX, perY);
    const int wx = static_cast<int>((at.x + (std::clamp(x, 0, kW - 1) + 0.5) * at.w / kW) / perX);
    const int wy = static_cast<int>((at.y + (std::clamp(y, 0, kH - 1) + 0.5) * at.h / kH) / perY);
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

// A closed window counts as a waiting Escape, as pollKey gives it.
bool WindowDevice::keyWaiting() {
    pump();
    showIfChanged();
    return quit_ || !keys_.empty();
}

void WindowDevice::workedOn(uint64_t bytes) {
    (void)bytes;
    pump();
    showIfChanged();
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
        // Rounded up: a pause cut short by its fraction of a millisecond would wake the
        // program a second time for it, and every wake-up costs more than the pause saves.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        SDL_Delay(static_cast<uint32_t>(std::clamp<long long>(left, 1, kSliceMs)));
        pump();
        showIfChanged();
    }
}

// A window title is UTF-8: a file name that is not (names are bytes to the system) shows '?'
// for each byte that does not belong to a whole character, and control bytes as '?' too.
// The length of the UTF-8 character that starts with this byte; 0 for a byte that starts none.
size_t utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

std::string utf8Title(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = utf8Length(c);
        bool whole = n > 0 && i + n <= s.size();
        for (size_t k = 1; whole && k < n; ++k)
            whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (whole && n == 3) {  // no overlong forms and no surrogates
            const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            whole = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
        }
        if (whole && n == 4) {
            const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            whole = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        if (!whole || (n == 1 && (c < 0x20 || c == 0x7F))) {
            out += '?';
            ++i;
            continue;
        }
        out.append(s, i, n);
        i += n;
    }
    return out;
}

void WindowDevice::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, utf8Title(title).c_str());
}

std::string WindowDevice::pollDrop() {
    pump();
    std::string d;
    d.swap(drop_);
    dropMoreTaken_.clear();
    dropMoreTaken_.swap(dropMore_);
    return d;
}

std::vector<std::string> WindowDevice::pollDropMore() {
    std::vector<std::string> more;
    more.swap(dropMoreTaken_);
    return more;
}

double WindowDevice::seconds() {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

}  // namespace

std::unique_ptr<Device> openWindowDevice(const Console& con, const char* title,
                                         std::string& error) {
    auto dev = std::make_unique<WindowDevice>(con, true);
    if (!dev->open(title, error)) return nullptr;
    return dev;
}

std::unique_ptr<Device> openUnpacedWindowDevice(const Console& con, const char* title,
                                                std::string& error) {
    auto dev = std::make_unique<WindowDevice>(con, false);
    if (!dev->open(title, error)) return nullptr;
    return dev;
}
