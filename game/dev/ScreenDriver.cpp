#include "game/dev/ScreenDriver.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/media/WebView.h"
#include "engine/platform/Host.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/dev/ScreenDriverSteps.h"

using namespace engine;

namespace ScreenDriver {

namespace {

constexpr const char* kScheduleKey = "ScreenDriver";
// A target must stay put this long before it is pressed: whatever moves it (a window
// dropping in, a slide) has finished by then.
constexpr int kSettleFrames = 12;
constexpr int kFramesDown = 3;
// A step just pressed is not pressed again while its screen stays in front (what it starts
// may take a request and a pause to show), unless nothing has come of it for this long.
constexpr int kRetryFrames = 300;
// A page is read down to a link below the view by dragging it up this far, a few frames a move.
constexpr float kDragDistance = 360;
constexpr int kDragMoves = 6;

struct Touch {
    TouchPhase phase;
    Vec2 point;
};

struct State {
    bool installed = false;
    Table table;
    // The finger's way, one touch a frame (a tap holds still a few frames before it lifts).
    std::deque<Touch> touches;
    int candidate = -1;
    Vec2 candidatePoint;
    int stillFrames = 0;
    int lastPressed = -1;
    std::string lastScreen;
    int framesSincePress = 0;
};

State& state() {
    static State s;
    return s;
}

bool onScreen(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool insideView(const Vec2& p) {
    const Size win = Director::getInstance()->getWinSize();
    return p.x >= 0 && p.y >= 0 && p.x <= win.width && p.y <= win.height;
}

}  // namespace

std::string currentScreen(Scene* running) {
    if (!running) return {};
    for (const Screen& screen : state().table.screens)
        if (screen.isShown && screen.isShown(running)) return screen.name;
    return {};
}

namespace {

enum class Target { Absent, Ready, Below };

// Where the step touches; Below when its link is on the page under the view.
Target locate(Scene* running, const Step& step, Vec2& out, WebView** viewOut) {
    if (!running) return Target::Absent;
    Node* node = step.find ? step.find(running) : findNodeByPath(running, step.node);
    if (!node || !onScreen(node)) return Target::Absent;
    Vec2 world;
    if (!step.link.empty()) {
        auto* view = dynamic_cast<WebView*>(node);
        if (!view || view->isLoading()) return Target::Absent;
        if (viewOut) *viewOut = view;
        bool below = false;
        bool found = false;
        for (const WebLink& link : view->getPage().links) {
            if (link.href != step.link || link.areas.empty()) continue;
            const Rect& area = link.areas.front();
            const Vec2 centre{area.origin.x + area.size.width / 2,
                              area.origin.y + area.size.height / 2};
            const Vec2 local = view->nodePointAt(centre);
            const Size size = view->getContentSize();
            if (local.y < 0) below = true;
            if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height)
                continue;
            world = view->convertToWorldSpace(local);
            found = true;
            break;
        }
        if (!found) return below ? Target::Below : Target::Absent;
    } else {
        auto* widget = dynamic_cast<ui::Widget*>(node);
        if (!widget || !widget->isInteractive() || !widget->isTouchEnabled()) return Target::Absent;
        const Size size = widget->getContentSize();
        world = widget->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    if (!insideView(world)) return Target::Absent;
    out = world;
    return Target::Ready;
}

void say(const Step& step, const char* how) {
    std::printf("autoplay: %s: %s%s (frame %lu)\n", step.screen.c_str(), how, step.what.c_str(),
                static_cast<unsigned long>(Director::getInstance()->getTotalFrames()));
    std::fflush(stdout);
}

}  // namespace

bool targetPoint(Scene* running, const Step& step, float& x, float& y) {
    Vec2 at;
    if (locate(running, step, at, nullptr) != Target::Ready) return false;
    x = at.x;
    y = at.y;
    return true;
}

void onFrame() {
    State& s = state();
    Host* host = Host::current();
    if (!host) return;
    if (!s.touches.empty()) {
        const Touch t = s.touches.front();
        s.touches.pop_front();
        host->injectTouchAtDesignPoint(t.phase, t.point);
        return;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    const std::string screen = currentScreen(running);
    ++s.framesSincePress;
    if ((!screen.empty() && screen != s.lastScreen) || s.framesSincePress > kRetryFrames)
        s.lastPressed = -1;
    int chosen = -1;
    Vec2 point;
    Target target = Target::Absent;
    WebView* view = nullptr;
    if (!screen.empty()) {
        const auto& steps = s.table.steps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            if (step.screen != screen || (step.when && !step.when())) continue;
            target = locate(running, step, point, &view);
            if (target == Target::Absent) continue;
            // The screen's first step stays its first: waiting on it holds the later ones.
            if (static_cast<int>(i) != s.lastPressed) chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0) {
        s.candidate = -1;
        return;
    }
    const bool still = chosen == s.candidate && std::fabs(point.x - s.candidatePoint.x) < 0.01f &&
                       std::fabs(point.y - s.candidatePoint.y) < 0.01f;
    s.candidate = chosen;
    s.candidatePoint = point;
    s.stillFrames = still ? s.stillFrames + 1 : 0;
    if (s.stillFrames < kSettleFrames) return;
    s.candidate = -1;
    s.stillFrames = 0;

    const Step& step = s.table.steps[static_cast<std::size_t>(chosen)];
    if (target == Target::Below && view) {
        // Read on: drag the page up from the middle of the view.
        say(step, "reading on to ");
        const Size size = view->getContentSize();
        const Vec2 from = view->convertToWorldSpace({size.width / 2, size.height * 0.3f});
        s.touches.push_back({TouchPhase::Began, from});
        for (int i = 1; i <= kDragMoves; ++i)
            s.touches.push_back(
                {TouchPhase::Moved,
                 from + Vec2{0, kDragDistance * static_cast<float>(i) / kDragMoves}});
        s.touches.push_back({TouchPhase::Ended, from + Vec2{0, kDragDistance}});
        return;
    }
    s.lastPressed = chosen;
    s.lastScreen = screen;
    s.framesSincePress = 0;
    say(step, "");
    if (step.act) {
        step.act();
        return;
    }
    s.touches.push_back({TouchPhase::Began, point});
    for (int i = 1; i < kFramesDown; ++i) s.touches.push_back({TouchPhase::Moved, point});
    s.touches.push_back({TouchPhase::Ended, point});
}

void install(Table table) {
    State& s = state();
    s.table = std::move(table);
    s.touches.clear();
    s.candidate = -1;
    if (s.installed) return;
    s.installed = true;
    Director::getInstance()->getScheduler()->schedule([](float) { onFrame(); }, &s, 0,
                                                      kRepeatForever, 0, false, kScheduleKey);
}

void install(bool autoplay, int loops, const std::string& items) {
    if (!autoplay) return;
    ScreenDriverSteps::Wish wish = ScreenDriverSteps::wishFromEnvironment();
    wish.loops = loops;
    wish.items = items;
    install(ScreenDriverSteps::table(wish));
}

void uninstall() {
    State& s = state();
    if (!s.installed) return;
    if (Director* d = Director::peekInstance()) d->getScheduler()->unschedule(kScheduleKey, &s);
    s = State{};
}

}  // namespace ScreenDriver
