#pragma once

namespace engine {

// What the drawing surface is asked for before it exists (bits per channel and buffers).
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The application object whose life-cycle handlers the host calls: once at launch, then
// each time the window loses or regains the focus (the desktop's background / foreground).
class Application {
  public:
    virtual ~Application() = default;

    // Before the window and its drawing surface are created.
    virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    // The window and renderer exist and the director knows the frame size. False aborts
    // the run (exit status 1).
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace engine
