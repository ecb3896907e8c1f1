/*
 * Sends touches and the back key through the director's event dispatcher and records which
 * listeners hear them and in what order. The fixture starts one running scene; the tests hang
 * nodes below it, attach logging listeners, dispatch phases under a touch id and compare the log.
 * Delivery runs against the drawing order, front-most node first. A listener that claims the Began
 * phase gets the later phases of that touch, and one that also swallows keeps it from the
 * listeners behind. Removal of nodes and listeners, also from inside a callback, is checked the
 * same way.
 */
#include "engine/director/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class EventDispatcherTest : public test::DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        // The scene becomes the running one only in this tick; after it, nodes that the tests add
        // are live at once and can hear events.
        director()->tick(0);
    }
    EventDispatcher& dispatcher() { return *director()->getEventDispatcher(); }

    // A listener on node that logs "<name>.<phase>" and claims when told to.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim,
                                       bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The returned value decides whether this listener hears the moved and ended phases of the
        // touch. name and claim are captured by value because the callback outlives this call.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch* t, Event*) {
            log.push_back(name + ".ended");
            lastLocation = t->getLocation();
            startLocation = t->getStartLocation();
        };
        dispatcher().addListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The parent's hold keeps the returned pointer valid; the node itself is autoreleased.
    Node* child(Node* parent, int z) {
        auto* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
    Vec2 lastLocation, startLocation;
};

TEST_F(EventDispatcherTest, FrontMostNodeHearsFirstAndSwallowingStopsTheRest) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 0);       // same z, added later: drawn over back
    Node* under = child(scene, -1);      // drawn first of all
    Node* onTopOfBack = child(back, 5);  // inside back, so still below front
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(under, "under", false, false);
    listen(onTopOfBack, "backChild", false, false);
    listen(scene, "scene", false, false);  // the scene draws after its negative children
    dispatcher().dispatchTouch(TouchPhase::Began, 0, {1, 1});
    // The drawing order is under, scene, back, backChild, front, and the log is its exact reverse.
    // backChild's z of 5 counts only among the children of back.
    EXPECT_EQ(log, (std::vector<std::string>{"front.began", "backChild.began", "back.began",
                                             "scene.began", "under.began"}));

    // A swallowing claimant keeps the touch; moves and the end go to it alone.
    log.clear();
    // back now carries two listeners. The newer one is asked first, so its swallow also silences
    // the older one on the same node, along with scene and under.
    listen(back, "backSwallow", true, true);
    dispatcher().dispatchTouch(TouchPhase::Began, 1, {1, 1});
    dispatcher().dispatchTouch(TouchPhase::Moved, 1, {5, 6});
    dispatcher().dispatchTouch(TouchPhase::Ended, 1, {7, 8});
    EXPECT_EQ(log, (std::vector<std::string>{"front.began", "backChild.began", "backSwallow.began",
                                             "backSwallow.moved", "backSwallow.ended"}));
    EXPECT_EQ(lastLocation, (Vec2{7, 8}));
    EXPECT_EQ(startLocation, (Vec2{1, 1}));
}

TEST_F(EventDispatcherTest, ZOrderChangesReorderPriority) {
    Node* a = child(scene, 0);
    Node* b = child(scene, 0);
    listen(a, "a", true, true);
    listen(b, "b", true, true);
    // Without this line b, added later at the same z, would hear the touch first and swallow it.
    // The change comes after both listeners were added, so an order fixed at registration would
    // fail here.
    a->setLocalZOrder(3);
    dispatcher().dispatchTouch(TouchPhase::Began, 0, {});
    dispatcher().dispatchTouch(TouchPhase::Ended, 0, {});
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.ended"}));
}

TEST_F(EventDispatcherTest, HiddenAndDetachedNodesHearNothing) {
    Node* hiddenParent = child(scene, 10);
    Node* inHidden = child(hiddenParent, 0);
    // inHidden keeps its own visible flag; the parent's flag has to silence it. Its z of 10 would
    // put it ahead of visible, where it would swallow the touch.
    hiddenParent->setVisible(false);
    RefPtr<Node> detached = Node::create();
    Node* visible = child(scene, 0);
    listen(inHidden, "hidden", true, true);
    listen(detached.get(), "detached", true, true);
    listen(visible, "visible", false, false);
    dispatcher().dispatchTouch(TouchPhase::Began, 0, {});
    EXPECT_EQ(log, (std::vector<std::string>{"visible.began"}));
}

TEST_F(EventDispatcherTest, RemovingANodeWithCleanupDropsItsListenersEvenMidTouch) {
    Node* n = child(scene, 0);
    listen(n, "n", true, true);
    dispatcher().dispatchTouch(TouchPhase::Began, 0, {});
    // n has claimed touch 0 at this point, so the Ended below must cope with a claimant that is
    // gone.
    n->removeFromParent();
    EXPECT_FALSE(dispatcher().hasListenersFor(n));
    dispatcher().dispatchTouch(TouchPhase::Ended, 0, {});
    EXPECT_EQ(log, (std::vector<std::string>{"n.began"}));
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItselfAndOthersWhileHandling) {
    Node* a = child(scene, 1);
    Node* b = child(scene, 0);
    auto* la = EventListenerTouchOneByOne::create();
    la->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("a");
        // b is next in line for this same touch, so the dispatcher has to skip a listener that was
        // removed while it walks the list.
        dispatcher().removeListenersForTarget(b);
        dispatcher().removeEventListener(la);
        return false;
    };
    dispatcher().addListenerWithSceneGraphPriority(la, a);
    listen(b, "b", true, true);
    dispatcher().dispatchTouch(TouchPhase::Began, 0, {});
    // A second touch shows that la is gone as well, since another run would log a second "a".
    dispatcher().dispatchTouch(TouchPhase::Began, 1, {});
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventDispatcherTest, BackKeyGoesToTheLatestRunningListenerFirst) {
    Node* screen = child(scene, 0);
    Node* dialog = child(scene, 100);
    for (auto [node, name] : {std::pair{screen, "screen"}, std::pair{dialog, "dialog"}}) {
        auto* k = EventListenerKeyboard::create();
        // The pair holds a const char*; copying it into a std::string makes the comparison below
        // go by text and not by address.
        k->onKeyReleased = [this, name = std::string(name)](KeyCode code, Event* e) {
            if (code != KeyCode::Back) return;
            log.push_back(name);
            if (name == "dialog") e->stopPropagation();
        };
        dispatcher().addListenerWithSceneGraphPriority(k, node);
    }
    dispatcher().dispatchBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"dialog"}));
    dialog->removeFromParent();
    dispatcher().dispatchBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"dialog", "screen"}));
}

}  // namespace
}  // namespace engine
