/*
 * Exercises the scene graph: drawing order, lookup, cascading opacity and colour, transforms,
 * lifetime, enter and exit, and the quads sprites submit. Most tests build a small tree, visit it
 * from its root with an identity transform, and inspect either the Probe log or the recorded
 * submissions. Nodes come from the autorelease pool and stay alive until it drains, so raw
 * pointers are fine within a test. The director fixture resets shared state around each test.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RecordingRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using test::DirectorTest;
using test::RecordingRenderer;

// A node that logs its name when drawn.
class Probe : public Node {
  public:
    // The log is kept as a bare pointer and must outlive each visit of the probe.
    static Probe* create(std::vector<std::string>* log, const std::string& name) {
        auto* p = createAutoreleased<Probe>();
        p->log_ = log;
        p->setName(name);
        return p;
    }
    // Runs once per visit of a visible node, so the log shows the drawing order, and seenOpacity
    // keeps the opacity the visit had worked out by then.
    void draw(Renderer&, const AffineTransform&) override {
        log_->push_back(getName());
        seenOpacity = drawOpacity_;
    }
    std::uint8_t seenOpacity = 0;

  private:
    std::vector<std::string>* log_ = nullptr;
};

using NodeTest = DirectorTest;

// Siblings with equal z keep the order they were added in: b and e at -1 come before the root,
// then c at 0, then a and d at 1. The hidden node takes its child out of the drawing too.
TEST_F(NodeTest, DrawsByZOrderThenInsertionWithNegativeChildrenBeforeParent) {
    std::vector<std::string> log;
    RecordingRenderer r;
    auto* root = Probe::create(&log, "root");
    root->addChild(Probe::create(&log, "a"), 1);
    root->addChild(Probe::create(&log, "b"), -1);
    root->addChild(Probe::create(&log, "c"), 0);
    root->addChild(Probe::create(&log, "d"), 1);
    root->addChild(Probe::create(&log, "e"), -1);
    auto* hidden = Probe::create(&log, "hidden");
    hidden->addChild(Probe::create(&log, "under-hidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    root->visit(r, AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"b", "e", "root", "c", "a", "d"}));

    // Raising a child's z moves it behind its new equals; setting the same z again is no move.
    log.clear();
    // a is already at 1 and keeps its place ahead of d. b moves up from -1 and lands behind both.
    root->getChildByName("a")->setLocalZOrder(1);
    root->getChildByName("b")->setLocalZOrder(1);
    root->visit(r, AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"e", "root", "c", "a", "d", "b"}));
}

TEST_F(NodeTest, LooksUpChildrenByNameAndTag) {
    auto* parent = Node::create();
    auto* byName = Node::create();
    auto* byTag = Sprite::create();
    parent->addChild(byName, 0, "panel");
    parent->addChild(byTag, 0, 7);
    EXPECT_EQ(parent->getChildByName("panel"), byName);
    EXPECT_EQ(parent->getChildByTag(7), byTag);
    EXPECT_EQ(parent->getChildByTag<Sprite>(7), byTag);
    // The node exists under that name but is no Sprite, so the typed lookup answers null instead
    // of a wrongly typed pointer.
    EXPECT_EQ(parent->getChildByName<Sprite>("panel"), nullptr);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    byName->removeFromParent();
    EXPECT_EQ(parent->getChildByName("panel"), nullptr);
    // Removal drops the parent's reference, but the undrained pool still holds the node, so it can
    // be asked here.
    EXPECT_EQ(byName->getParent(), nullptr);
}

TEST_F(NodeTest, OpacityCascadesOnlyThroughCascadingParents) {
    std::vector<std::string> log;
    RecordingRenderer r;
    auto* root = Probe::create(&log, "root");
    auto* mid = Probe::create(&log, "mid");
    auto* leaf = Probe::create(&log, "leaf");
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    leaf->setOpacity(255);

    root->visit(r, AffineTransform::identity());
    // Without cascading each node shows its own opacity, whatever its ancestors have.
    EXPECT_EQ(mid->seenOpacity, 128);
    EXPECT_EQ(leaf->seenOpacity, 255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);

    // Only the flags change here; no opacity is set again, yet the next visit has to show the new
    // products.
    root->setCascadeOpacityEnabled(true);
    mid->setCascadeOpacityEnabled(true);
    root->visit(r, AffineTransform::identity());
    EXPECT_EQ(mid->seenOpacity, 64);   // 128 * 128 / 255
    EXPECT_EQ(leaf->seenOpacity, 64);  // 255 * 64 / 255
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);

    // A non-cascading middle stops the parent's opacity from reaching the leaf.
    mid->setCascadeOpacityEnabled(false);
    // The root still cascades into mid, but mid no longer passes anything on, so the leaf is back
    // at its own 255.
    root->visit(r, AffineTransform::identity());
    EXPECT_EQ(leaf->seenOpacity, 255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, ColourCascadesWhenEnabled) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
    parent->setCascadeColorEnabled(true);
    // Each channel is multiplied and divided by 255: 255 * 128, 128 * 255 and 0 * 255 give 128,
    // 128 and 0. No visit is needed for the displayed colour to follow the flag.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 128, 0}));
}

TEST_F(NodeTest, TransformsHonourAnchorScaleAndClockwiseRotation) {
    auto* parent = Node::create();
    parent->setPosition(100, 200);
    auto* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);

    // The anchor (centre) lands on the position.
    Vec2 centre = child->convertToWorldSpace({20, 10});
    // (20, 10) is the anchor of the 40 x 20 node, so it lands at the parent's (100, 200) plus the
    // child's (10, 0).
    EXPECT_NEAR(centre.x, 110, 1e-4);
    EXPECT_NEAR(centre.y, 200, 1e-4);

    // 90 degrees clockwise: the node's +x axis points down on screen (-y in design space).
    child->setRotation(90);
    Vec2 right = child->convertToWorldSpace({30, 10});
    // (30, 10) lies 10 to the right of the anchor; after the turn it lies 10 below it, at 200 -
    // 10.
    EXPECT_NEAR(right.x, 110, 1e-4);
    EXPECT_NEAR(right.y, 190, 1e-4);
    // The way back must undo rotation, anchor and both positions.
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 30, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);

    child->setRotation(0);
    child->setScale(2, 3);
    // The box is in the parent's space. The anchor lies 20 * 2 = 40 from the scaled left edge and
    // 10 * 3 = 30 from the bottom, hence 10 - 40 and 0 - 30, with a size of 40 * 2 by 20 * 3.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 10 - 40, 1e-4);
    EXPECT_NEAR(box.origin.y, -30, 1e-4);
    EXPECT_NEAR(box.size.width, 80, 1e-4);
    EXPECT_NEAR(box.size.height, 60, 1e-4);
}

TEST_F(NodeTest, LayersAndScenesIgnoreTheirAnchor) {
    auto* layer = Layer::create();
    layer->setPosition(5, 6);
    EXPECT_EQ(layer->getContentSize(), (Size{640, 960}));
    // For a plain node the anchor would land on the position; here the bottom-left corner does.
    Vec2 origin = layer->convertToWorldSpace({0, 0});
    EXPECT_NEAR(origin.x, 5, 1e-4);
    EXPECT_NEAR(origin.y, 6, 1e-4);
    // Scaling still pivots on the anchor (the centre): the centre stays put.
    layer->setScale(0.5f);
    Vec2 centre = layer->convertToWorldSpace({320, 480});
    EXPECT_NEAR(centre.x, 325, 1e-3);
    EXPECT_NEAR(centre.y, 486, 1e-3);
    // At half scale the left edge moves in by 320 - 160 = 160 while the centre stays.
    EXPECT_NEAR(layer->convertToWorldSpace({0, 0}).x, 5 + 160, 1e-3);
}

TEST_F(NodeTest, AutoreleasedNodeSurvivesTheDrainOnlyWhenRetained) {
    int destroyed = 0;
    // Counts destructions, which tells a freed node from a kept one without touching freed memory.
    struct Counted : Node {
        int* counter = nullptr;
        ~Counted() override { ++*counter; }
    };
    auto* kept = createAutoreleased<Counted>();
    kept->counter = &destroyed;
    auto* dropped = createAutoreleased<Counted>();
    dropped->counter = &destroyed;
    auto* parent = Node::create();
    // The parent comes from the pool as well and needs a reference of its own to outlive the
    // drain.
    parent->retain();
    parent->addChild(kept);

    AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 1);  // the one nobody took
    // The pool's reference is gone and only the parent's is left.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    parent->release();  // takes its child with it
    EXPECT_EQ(destroyed, 2);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    auto* scene = Scene::create();
    auto* a = Node::create();
    auto* b = Node::create();
    a->addChild(b);
    scene->addChild(a);
    EXPECT_FALSE(b->isRunning());
    // Called by hand, as no director runs the scene here; the call has to travel down two levels
    // to reach b.
    scene->onEnter();
    EXPECT_TRUE(b->isRunning());
    // A child added to a running parent enters at once.
    auto* late = Node::create();
    b->addChild(late);
    EXPECT_TRUE(late->isRunning());
    // Passing false asks for no cleanup, but leaving a running tree still stops the whole branch,
    // down to `late` two levels below.
    a->removeFromParentAndCleanup(false);
    EXPECT_FALSE(late->isRunning());
    scene->onExit();
}

TEST_F(NodeTest, SpriteQuadUsesFrameSizeOverContentScaleAndFlips) {
    RecordingRenderer r;
    auto tex = r.createTexture(200, 100, nullptr, "sheet");
    // Two pixels per design unit, so the 40 x 20 picture becomes a sprite of 20 x 10 units.
    director()->setContentScaleFactor(2.0f);
    // A 40x20 picture at (10, 30) in the sheet.
    auto* sprite =
        Sprite::createWithSpriteFrame(SpriteFrame::create(tex.get(), Rect{10, 30, 40, 20}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 10}));
    sprite->setPosition(100, 100);
    sprite->setColor({255, 0, 0});
    sprite->setOpacity(128);
    sprite->setBlendMode(BlendMode::Additive);
    sprite->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.submissions.size(), 1u);
    const auto& s = r.submissions[0];
    EXPECT_EQ(s.texture, tex.get());
    EXPECT_EQ(s.blend, BlendMode::Additive);
    // Sprite corners run round the quad: bottom-left, bottom-right, top-right, top-left. With the
    // centre at (100, 100) they span x 90 to 110 and y 95 to 105.
    ASSERT_EQ(s.vertices.size(), 4u);
    ASSERT_EQ(s.indices.size(), 6u);
    // Bottom-left corner: design (90, 95); texture's bottom-left of the frame rect.
    EXPECT_FLOAT_EQ(s.vertices[0].x, 90);
    EXPECT_FLOAT_EQ(s.vertices[0].y, 95);
    EXPECT_FLOAT_EQ(s.vertices[0].u, 10.0f / 200);
    // Texture rows count downwards, so the bottom edge of the picture is row 30 + 20 = 50 of 100.
    EXPECT_FLOAT_EQ(s.vertices[0].v, 50.0f / 100);
    EXPECT_FLOAT_EQ(s.vertices[2].x, 110);
    EXPECT_FLOAT_EQ(s.vertices[2].y, 105);
    EXPECT_FLOAT_EQ(s.vertices[2].u, 50.0f / 200);
    EXPECT_FLOAT_EQ(s.vertices[2].v, 30.0f / 100);
    EXPECT_EQ(s.vertices[0].color, (Color4B{255, 0, 0, 128}));

    sprite->setFlippedX(true);
    sprite->visit(r, AffineTransform::identity());
    // Flipping swaps the texture columns only; the corner itself stays at x 90.
    EXPECT_FLOAT_EQ(r.submissions.back().vertices[0].u, 50.0f / 200);
    EXPECT_FLOAT_EQ(r.submissions.back().vertices[0].x, 90);
}

TEST_F(NodeTest, RotatedSheetFrameMapsItsCornersBack) {
    RecordingRenderer r;
    auto tex = r.createTexture(100, 100, nullptr, "sheet");
    // A 40 x 20 picture stored a quarter turn clockwise: it occupies 20 x 40 at (10, 10).
    auto* frame = SpriteFrame::create(tex.get(), Rect{10, 10, 40, 20}, true, {}, Size{40, 20});
    auto* sprite = Sprite::createWithSpriteFrame(frame);
    // The rectangle is given in upright size, so the sprite keeps 40 x 20 although the sheet
    // region is 20 wide and 40 high, spanning u 0.10 to 0.30 and v 0.10 to 0.50.
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 20}));
    sprite->visit(r, AffineTransform::identity());
    const auto& v = r.submissions.at(0).vertices;
    // The picture's top-left corner sits at the region's top-right after the turn.
    EXPECT_FLOAT_EQ(v[3].u, 0.30f);
    EXPECT_FLOAT_EQ(v[3].v, 0.10f);
    // Its bottom-right corner sits at the region's bottom-left.
    EXPECT_FLOAT_EQ(v[1].u, 0.10f);
    EXPECT_FLOAT_EQ(v[1].v, 0.50f);
}

TEST_F(NodeTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
    RecordingRenderer r;
    auto tex = r.createTexture(64, 64, nullptr, "sheet");
    // 30 x 20 of a 40 x 30 picture survived trimming, 2 right of and 1 below its centre.
    auto* frame = SpriteFrame::create(tex.get(), Rect{0, 0, 30, 20}, false, {2, -1}, Size{40, 30});
    auto* sprite = Sprite::createWithSpriteFrame(frame);
    // With the anchor at the corner and no position set, vertex coordinates are measured from the
    // untrimmed picture's bottom-left.
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 30}));
    sprite->visit(r, AffineTransform::identity());
    const auto& v = r.submissions.at(0).vertices;
    // Left margin (40 - 30) / 2 + 2 = 7 and bottom margin (30 - 20) / 2 - 1 = 4; adding the
    // trimmed 30 x 20 gives the opposite corner (37, 24).
    EXPECT_FLOAT_EQ(v[0].x, 7);
    EXPECT_FLOAT_EQ(v[0].y, 4);
    EXPECT_FLOAT_EQ(v[2].x, 37);
    EXPECT_FLOAT_EQ(v[2].y, 24);
}

}  // namespace
}  // namespace engine
