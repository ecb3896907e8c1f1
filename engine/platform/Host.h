#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/director/Touch.h"
#include "engine/platform/Application.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

struct HostOptions {
    bool headless = false;
    long frames = -1;        // stop after this many frames (< 0: run until the director ends)
    double dt = 0;           // fixed step; 0 = headless 1/60, windowed measured time
    std::string screenshot;  // PNG of the last frame, written when the run ends
    std::string title;       // empty: the application identity's window title
    int frameWidth = 640;    // headless frame / preferred window size in pixels
    int frameHeight = 960;
    int minimumWindowWidth = 0;  // a window shrunk to fit the desktop stays at least this wide
    std::string windowIcon;      // PNG shown as the window's icon ("" or unreadable: none)
    // Headless drawing: "auto" (or empty), "opengl", "software", or "null", which draws no
    // pixels at all (runs that need no screenshot then cost game time only).
    std::string renderer;
};

// The window size for a preferred w x h on a desktop whose usable area is usableWidth x
// usableHeight: shrunk, keeping its shape, to fit with a margin, but never below
// minimumWidth (0: no floor) nor above the preferred size.
void fitWindowSize(int& w, int& h, int usableWidth, int usableHeight, int minimumWidth);

// The desktop host: the window (or an offscreen frame), the renderer and the frame loop that
// drives the director. The mouse is the single finger, Esc is the back key, and losing or
// regaining the window's focus is the application's background and foreground.
//
// Synthetic input for tests and bots goes through the same path as the mouse: injected
// touches are queued and delivered at the start of the next frame, before its tick.
class Host {
  public:
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host being run, or null.
    static Host* current();

    // Window (or offscreen frame) and renderer; hands both to the director. False when no
    // renderer could be made.
    bool init(const SurfaceAttributes& attributes = {});
    // Launches the application and runs frames until the frame limit, a quit request or
    // Director::end(). Returns the process exit status.
    int run(Application& app);

    // Queued input, in window pixels (y down) or design units.
    void injectTouch(TouchPhase phase, Vec2 windowPixel);
    void injectTouchAtDesignPoint(TouchPhase phase, Vec2 designPoint);
    void injectBackKey();
    // Focus loss / return as the window manager would report it.
    void injectFocus(bool focused);
    // Called at the start of every frame with the frame's number (from 0), before queued
    // input is delivered: bots inject from here.
    void setFrameCallback(std::function<void(unsigned long frame)> callback) {
        frameCallback_ = std::move(callback);
    }

    // The SDL renderer, or null when the null renderer draws.
    SdlRenderer* renderer() const { return renderer_.get(); }
    bool isHeadless() const { return options_.headless; }
    unsigned long framesRun() const { return framesRun_; }
    // Which driver draws ("opengl", "opengles2", "software", "null").
    const char* rendererName() const { return drawing() ? drawing()->name() : "none"; }

  private:
    struct Input {
        enum class Kind { Touch, Back, Focus } kind;
        TouchPhase phase = TouchPhase::Began;
        Vec2 pixel;
        bool focused = false;
    };

    void pollEvents(Application& app);
    void deliverInjected(Application& app);
    void pointer(TouchPhase phase, Vec2 windowPixel);
    void focus(Application& app, bool focused);
    void updateFrameSize();
    bool writeScreenshot();
    Vec2 windowToFrame(int x, int y) const;
    std::string windowTitle() const;
    Renderer* drawing() const {
        return renderer_ ? static_cast<Renderer*>(renderer_.get()) : nullRenderer_.get();
    }

    HostOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<NullRenderer> nullRenderer_;
    bool sdlStarted_ = false;
    // Headless: the texture cache decodes inline while this host runs, then goes back.
    bool decodeInlineSet_ = false;
    bool decodeInlineBefore_ = false;
    bool quit_ = false;
    bool focused_ = true;
    bool mouseDown_ = false;
    unsigned long framesRun_ = 0;
    std::deque<Input> injected_;
    std::function<void(unsigned long)> frameCallback_;
};

}  // namespace engine
