#include "game/dev/ScreenDriver.h"

#include <cmath>
#include <cstdio>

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

struct State {
    bool installed = false;
    Table table;
    int framesDown = -1;  // >= 0 while the finger is down
    Vec2 finger;
    int candidate = -1;
    Vec2 candidatePoint;
    int stillFrames = 0;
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

bool targetPoint(Scene* running, const Step& step, float& x, float& y) {
    if (!running) return false;
    Node* node = findNodeByPath(running, step.node);
    if (!node || !onScreen(node)) return false;
    Vec2 world;
    if (!step.link.empty()) {
        auto* view = dynamic_cast<WebView*>(node);
        if (!view || view->isLoading()) return false;
        bool found = false;
        for (const WebLink& link : view->getPage().links) {
            if (link.href != step.link || link.areas.empty()) continue;
            const Rect& area = link.areas.front();
            const Vec2 centre{area.origin.x + area.size.width / 2,
                              area.origin.y + area.size.height / 2};
            const Vec2 local = view->nodePointAt(centre);
            const Size size = view->getContentSize();
            if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height)
                continue;
            world = view->convertToWorldSpace(local);
            found = true;
            break;
        }
        if (!found) return false;
    } else {
        auto* widget = dynamic_cast<ui::Widget*>(node);
        if (!widget || !widget->isInteractive() || !widget->isTouchEnabled()) return false;
        const Size size = widget->getContentSize();
        world = widget->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    if (!insideView(world)) return false;
    x = world.x;
    y = world.y;
    return true;
}

void onFrame() {
    State& s = state();
    Host* host = Host::current();
    if (!host) return;
    if (s.framesDown >= 0) {
        if (++s.framesDown >= kFramesDown) {
            host->injectTouchAtDesignPoint(TouchPhase::Ended, s.finger);
            s.framesDown = -1;
        }
        return;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    const std::string screen = currentScreen(running);
    int chosen = -1;
    Vec2 point;
    if (!screen.empty()) {
        const auto& steps = s.table.steps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            if (step.screen != screen || (step.when && !step.when())) continue;
            float x = 0, y = 0;
            if (!targetPoint(running, step, x, y)) continue;
            chosen = static_cast<int>(i);
            point = {x, y};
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

    const Step& step = s.table.steps[static_cast<std::size_t>(chosen)];
    std::printf("autoplay: %s: %s (frame %lu)\n", step.screen.c_str(), step.what.c_str(),
                static_cast<unsigned long>(Director::getInstance()->getTotalFrames()));
    std::fflush(stdout);
    host->injectTouchAtDesignPoint(TouchPhase::Began, point);
    s.finger = point;
    s.framesDown = 0;
    s.candidate = -1;
    s.stillFrames = 0;
}

void install(Table table) {
    State& s = state();
    s.table = std::move(table);
    s.framesDown = -1;
    s.candidate = -1;
    if (s.installed) return;
    s.installed = true;
    Director::getInstance()->getScheduler()->schedule([](float) { onFrame(); }, &s, 0,
                                                      kRepeatForever, 0, false, kScheduleKey);
}

void install(bool autoplay) {
    if (!autoplay) return;
    install(ScreenDriverSteps::table(ScreenDriverSteps::wishFromEnvironment()));
}

void uninstall() {
    State& s = state();
    if (!s.installed) return;
    if (Director* d = Director::peekInstance()) d->getScheduler()->unschedule(kScheduleKey, &s);
    s = State{};
}

}  // namespace ScreenDriver
