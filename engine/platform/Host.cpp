#include "engine/platform/Host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/AppIdentity.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

Host* g_current = nullptr;

const char* appName() {
    return appIdentity().name.c_str();
}

// SDL falls back to its offscreen driver when no window system answers; a window nobody can
// see is no way to play, so only an explicit choice of that driver counts.
bool videoDriverIsInvisible() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || std::strcmp(asked, driver) != 0;
}

void requestSurface(const SurfaceAttributes& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

void fitToDisplay(int& w, int& h, int minimumWidth) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    fitWindowSize(w, h, usable.w, usable.h, minimumWidth);
}

// The window manager shows this picture for the window; a missing one only costs the icon.
void setWindowIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    DecodedImage icon = decodeImageFile(path);
    if (!icon.valid()) {
        std::fprintf(stderr, "%s: window icon %s could not be read\n", appName(), path.c_str());
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

void fitWindowSize(int& w, int& h, int usableWidth, int usableHeight, int minimumWidth) {
    if (w <= 0 || h <= 0 || usableWidth <= 0 || usableHeight <= 0) return;
    const double room = 0.92;
    const double scale = std::min({1.0, usableWidth * room / w, usableHeight * room / h});
    const int preferredWidth = w, preferredHeight = h;
    w = std::max(1, static_cast<int>(preferredWidth * scale));
    h = std::max(1, static_cast<int>(preferredHeight * scale));
    // Never narrower than the program asks, even if the window then runs past the desktop:
    // below that width it would have no pictures to show.
    if (w < minimumWidth && minimumWidth <= preferredWidth) {
        w = minimumWidth;
        h = static_cast<int>(
            std::lround(static_cast<double>(preferredHeight) * minimumWidth / preferredWidth));
    }
}

Host::Host(HostOptions options) : options_(std::move(options)) {}

Host::~Host() {
    if (g_current == this) g_current = nullptr;
    if (Director* d = Director::peekInstance();
        d && d->getRenderer() && d->getRenderer() == drawing()) {
        d->setRenderer(nullptr);
    }
    renderer_.reset();
    nullRenderer_.reset();
    if (decodeInlineSet_) TextureCache::getInstance()->setDecodeInline(decodeInlineBefore_);
    if (window_) {
        MessageBox::getInstance().setWindow(nullptr);
        SDL_DestroyWindow(window_);
    }
    // Headless runs leave SDL up to the process end: quitting unloads the GL driver, and
    // its leftovers would then read as leaks of ours in the sanitizer builds.
    if (sdlStarted_ && !options_.headless) SDL_Quit();
}

std::string Host::windowTitle() const {
    if (!options_.title.empty()) return options_.title;
    const AppIdentity& id = appIdentity();
    return id.windowTitle.empty() ? id.name : id.windowTitle;
}

Host* Host::current() {
    return g_current;
}

bool Host::init(const SurfaceAttributes& attributes) {
    const std::string& choice = options_.renderer;
    if (choice == "null" && !options_.headless) {
        std::fprintf(stderr, "%s: --renderer null draws no pixels; it needs --headless\n",
                     appName());
        return false;
    }
    if (choice == "null" && !options_.screenshot.empty()) {
        std::fprintf(stderr, "%s: --renderer null draws no pixels for %s\n", appName(),
                     options_.screenshot.c_str());
        return false;
    }
    if (options_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Headless runs (tests, screenshots, the demo bot) play to no one; an SDL_AUDIODRIVER
        // in the environment still wins over this hint.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // A windowed game is no reason to switch the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    sdlStarted_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!options_.headless && (!sdlStarted_ || videoDriverIsInvisible())) {
        std::fprintf(stderr,
                     "%s: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                     "leads to one%s%s); use --headless to run without a window\n",
                     appName(), sdlStarted_ ? "" : ": ", sdlStarted_ ? "" : SDL_GetError());
        return false;
    }
    requestSurface(attributes);

    MessageBox::getInstance().setHeadless(options_.headless);
    if (options_.headless) {
        // A fixed-step run must reach each frame with the same pictures loaded, whatever the
        // machine's load: files asked for in the background are decoded in the asking frame.
        decodeInlineBefore_ = TextureCache::getInstance()->decodesInline();
        decodeInlineSet_ = true;
        TextureCache::getInstance()->setDecodeInline(true);
    }
    if (choice == "null") {
        nullRenderer_ = std::make_unique<NullRenderer>();
    } else if (options_.headless) {
        const SdlRenderer::Backend backend = choice == "opengl"     ? SdlRenderer::Backend::OpenGL
                                             : choice == "software" ? SdlRenderer::Backend::Software
                                                                    : SdlRenderer::Backend::Auto;
        renderer_ = SdlRenderer::createHeadless(options_.frameWidth, options_.frameHeight, backend);
    } else {
        int w = options_.frameWidth, h = options_.frameHeight;
        fitToDisplay(w, h, options_.minimumWindowWidth);
        window_ =
            SDL_CreateWindow(windowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            std::fprintf(stderr, "%s: no window: %s\n", appName(), SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 160, 240);
        setWindowIcon(window_, options_.windowIcon);
        // Alerts belong to this window; a headless run has no one to ask.
        MessageBox::getInstance().setWindow(window_);
        renderer_ = SdlRenderer::createForWindow(window_);
    }
    if (!drawing()) {
        std::fprintf(stderr, "%s: no renderer: %s\n", appName(), SDL_GetError());
        return false;
    }
    if (renderer_) {
        std::fprintf(stderr, "%s: drawing with SDL's %s renderer%s\n", appName(), renderer_->name(),
                     options_.headless ? " (headless)" : "");
    } else {
        std::fprintf(stderr, "%s: drawing nothing (the null renderer, headless)\n", appName());
    }

    Director* director = Director::getInstance();
    director->setRenderer(drawing());
    updateFrameSize();
    g_current = this;
    return true;
}

void Host::updateFrameSize() {
    int w = options_.frameWidth, h = options_.frameHeight;
    if (renderer_) renderer_->outputSize(w, h);
    if (w > 0 && h > 0)
        Director::getInstance()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

Vec2 Host::windowToFrame(int x, int y) const {
    // On high-density screens the drawable has more pixels than the window has points.
    if (!window_ || !renderer_) return {static_cast<float>(x), static_cast<float>(y)};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    renderer_->outputSize(pw, ph);
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(ph) / wh : 1.0f;
    return {x * sx, y * sy};
}

void Host::injectTouch(TouchPhase phase, Vec2 windowPixel) {
    injected_.push_back({Input::Kind::Touch, phase, windowPixel, false});
}

void Host::injectTouchAtDesignPoint(TouchPhase phase, Vec2 designPoint) {
    injectTouch(phase, Director::getInstance()->convertToUI(designPoint));
}

void Host::injectBackKey() {
    injected_.push_back({Input::Kind::Back, TouchPhase::Began, {}, false});
}

void Host::injectFocus(bool focused) {
    injected_.push_back({Input::Kind::Focus, TouchPhase::Began, {}, focused});
}

void Host::pointer(TouchPhase phase, Vec2 windowPixel) {
    // One finger: a press starts it, moves count only while pressed, a release ends it.
    switch (phase) {
        case TouchPhase::Began:
            if (mouseDown_) return;
            mouseDown_ = true;
            break;
        case TouchPhase::Moved:
            if (!mouseDown_) return;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!mouseDown_) return;
            mouseDown_ = false;
            break;
    }
    Director* d = Director::getInstance();
    d->getEventDispatcher()->dispatchTouch(phase, 0, d->convertToGL(windowPixel));
}

void Host::focus(Application& app, bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) {
        if (mouseDown_) {
            mouseDown_ = false;
            Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        }
        app.applicationDidEnterBackground();
    } else {
        app.applicationWillEnterForeground();
    }
}

void Host::pollEvents(Application& app) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointer(TouchPhase::Began, windowToFrame(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK) {
                    pointer(TouchPhase::Moved, windowToFrame(e.motion.x, e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointer(TouchPhase::Ended, windowToFrame(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                    Director::getInstance()->getEventDispatcher()->dispatchBackKey();
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateFrameSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focus(app, false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focus(app, true);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void Host::deliverInjected(Application& app) {
    // Input injected while delivering waits for the next frame.
    std::size_t n = injected_.size();
    for (std::size_t i = 0; i < n && !injected_.empty(); ++i) {
        Input in = injected_.front();
        injected_.pop_front();
        switch (in.kind) {
            case Input::Kind::Touch:
                pointer(in.phase, in.pixel);
                break;
            case Input::Kind::Back:
                Director::getInstance()->getEventDispatcher()->dispatchBackKey();
                break;
            case Input::Kind::Focus:
                focus(app, in.focused);
                break;
        }
    }
}

bool Host::writeScreenshot() {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer_->readPixels(rgba, w, h)) {
        std::fprintf(stderr, "%s: could not read the last frame for %s\n", appName(),
                     options_.screenshot.c_str());
        return false;
    }
    // The frame's alpha is whatever the clear and blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!writePng(options_.screenshot, rgba.data(), w, h)) {
        std::fprintf(stderr, "%s: could not write %s: %s\n", appName(), options_.screenshot.c_str(),
                     SDL_GetError());
        return false;
    }
    return true;
}

int Host::run(Application& app) {
    if (!drawing()) return 1;
    if (!app.applicationDidFinishLaunching()) return 1;

    Director* director = Director::getInstance();
    const bool fixedStep = options_.headless || options_.dt > 0;
    const double step = options_.dt > 0 ? options_.dt : 1.0 / 60.0;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();

    while (!quit_ && !director->isEnded()) {
        if (options_.frames >= 0 && framesRun_ >= static_cast<unsigned long>(options_.frames))
            break;
        if (frameCallback_) frameCallback_(framesRun_);
        pollEvents(app);
        deliverInjected(app);
        if (quit_ || director->isEnded()) break;

        Uint64 now = SDL_GetPerformanceCounter();
        double measured = static_cast<double>(now - last) / ticksPerSecond;
        last = now;
        // A long stall (a debugger, a dragged window) must not become one giant step.
        double dt = fixedStep ? step : std::min(measured, 0.25);

        const bool lastFrame =
            options_.frames >= 0 && framesRun_ + 1 == static_cast<unsigned long>(options_.frames);
        if (lastFrame && !options_.screenshot.empty() && renderer_) renderer_->captureNextFrame();
        director->tick(static_cast<float>(dt));
        ++framesRun_;

        if (!options_.headless) {
            // Windowed: hold the director's frame interval (or rest while in the background).
            double interval = director->isAnimating() ? director->getAnimationInterval() : 0.1;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
        }
    }
    // The player's settings are only on disk after a flush; whatever was set since the last
    // one must not go with the closed window.
    if (!SettingsStore::flushSharedIfOpen()) {
        std::fprintf(stderr, "%s: could not write the settings to %s\n", appName(),
                     SettingsStore::getInstance().getFilePath().c_str());
    }

    if (!options_.screenshot.empty()) {
        if (framesRun_ == 0) {
            std::fprintf(stderr, "%s: no frame was drawn for %s\n", appName(),
                         options_.screenshot.c_str());
            return 1;
        }
        // A run that ended early (quit, Director::end) still captures what is shown now.
        if (options_.frames < 0 || framesRun_ < static_cast<unsigned long>(options_.frames)) {
            renderer_->captureNextFrame();
            director->drawScene();
        }
        if (!writeScreenshot()) return 1;
    }
    return 0;
}

}  // namespace engine
