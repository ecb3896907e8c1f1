/*
 * Turns property-list text into named fixture descriptions in metres and puts them on Box2D
 * bodies. Both ways of adding shapes end in load, which reads each fixture through readFixture and
 * stores the body in shapes_ by name; names that came from a file are also listed in namesByFile_,
 * so that file's shapes can be removed together. Polygons and circles are checked while reading,
 * so addFixturesToBody copies stored values without testing them again. The maps have no lock, so
 * the cache must not be changed on one thread while another uses it.
 */
#include "engine/physics/PhysicsShapeCache.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/PlistGeometry.h"

namespace engine {

namespace {

// Metres. Far beyond any jar, and small enough that mass and inertia stay finite.
constexpr float kMaxExtent = 1000;

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a, zero when
// the three lie on a line. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Box2D asserts (and so aborts a debug build) on polygons it cannot hull, so the corners are
// checked here the way it will treat them: points closer than half a linear slop merge, and
// the remaining hull must have at least three corners and a positive area.
bool acceptablePolygon(const std::vector<Vec2>& pts) {
    // The upper limit applies to the raw count, before merging, because addFixturesToBody copies
    // every stored point into an array of b2_maxPolygonVertices.
    if (pts.size() < 3 || pts.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return false;
    std::vector<Vec2> welded;
    const float weld = 0.5f * b2_linearSlop;
    for (Vec2 p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        bool dup = std::any_of(welded.begin(), welded.end(),
                               [&](Vec2 q) { return (p - q).lengthSquared() < weld * weld; });
        if (!dup) welded.push_back(p);
    }
    if (welded.size() < 3) return false;
    // The hull is built as a lower and an upper chain, which works only on points ordered by x,
    // then y.
    std::sort(welded.begin(), welded.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(welded.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < welded.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], welded[i]) <= 0) --k;
        hull[k++] = welded[i];
    }
    // The upper chain walks back from the second-to-last point. Starting t at k + 1 keeps its pops
    // from eating into the finished lower chain. As below, <= 0 also drops corners in the middle
    // of a straight edge.
    for (std::size_t i = welded.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], welded[i]) <= 0) --k;
        hull[k++] = welded[i];
    }
    // The walk ends by pushing the first point again, so the last entry is cut: a unit square
    // reaches k = 5 and keeps 4 corners. Three points on a line keep 2 and are refused.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) return false;
    float area = 0;
    for (std::size_t i = 1; i + 1 < hull.size(); ++i) area += cross(hull[0], hull[i], hull[i + 1]);
    return area * 0.5f > 16 * FLT_EPSILON;
}

bool readFixture(const PlistValue& f, float ptm, PhysicsShapeCache::Fixture& out) {
    if (!f.isDict()) return false;
    // Box2D asserts on negative or endless mass, so material values are kept in range.
    auto nonNegative = [&](const char* key, float fallback) {
        // A negative value becomes 0 and a huge one 1e6, while NaN or infinity gives the fallback,
        // since clamp would let NaN through.
        float v = f[key].asFloat(fallback);
        return std::isfinite(v) ? std::clamp(v, 0.0f, 1e6f) : fallback;
    };
    out.density = nonNegative("density", 0);
    out.friction = nonNegative("friction", 0.2f);
    out.restitution = nonNegative("restitution", 0);
    out.isSensor = f["isSensor"].asBool(false);
    // The casts keep the low 16 bits, so a mask written as -1 becomes 0xFFFF.
    out.categoryBits = static_cast<std::uint16_t>(f["filter_categoryBits"].asInt(0x0001));
    out.maskBits = static_cast<std::uint16_t>(f["filter_maskBits"].asInt(0xFFFF));
    out.groupIndex = static_cast<std::int16_t>(f["filter_groupIndex"].asInt(0));
    const std::string type = f["fixture_type"].stringOr("POLYGON");
    if (type == "CIRCLE") {
        const PlistValue& c = f["circle"];
        float radius = c["radius"].asFloat(0) / ptm;
        // Written as !(radius > 0) so that NaN is refused too; radius <= 0 would let it pass.
        if (!(radius > 0) || radius > kMaxExtent) return false;
        out.isCircle = true;
        out.radius = radius;
        out.center = Vec2(c["x"].asFloat(0), c["y"].asFloat(0)) / ptm;
        return std::abs(out.center.x) <= kMaxExtent && std::abs(out.center.y) <= kMaxExtent;
    }
    for (const PlistValue& poly : f["polygons"].items()) {
        PhysicsShapeCache::Polygon p;
        for (const PlistValue& pt : poly.items()) {
            auto v = parsePlistPoint(pt.asString());
            if (v) *v = *v / ptm;
            // One unreadable or far-off corner discards the whole polygon: the emptied list fails
            // the three-corner test below, whereas skipping just that corner would change the
            // outline.
            if (!v || !(std::abs(v->x) <= kMaxExtent) || !(std::abs(v->y) <= kMaxExtent)) {
                p.points.clear();
                break;
            }
            p.points.push_back(*v);
        }
        if (acceptablePolygon(p.points)) out.polygons.push_back(std::move(p));
    }
    // Bad polygons are dropped one by one; the fixture is refused only when none is left.
    return !out.polygons.empty();
}

}  // namespace

PhysicsShapeCache* PhysicsShapeCache::getInstance() {
    static PhysicsShapeCache instance;
    return &instance;
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& plist) {
    std::string text = FileUtils::getInstance()->getStringFromFile(plist);
    if (text.empty()) return false;
    return load(parsePlist(text), plist);
}

bool PhysicsShapeCache::addShapesWithData(std::string_view plistText) {
    return load(parsePlist(plistText), std::string());
}

// True means that a bodies dictionary was found, not that a shape was stored. Bodies that aren't
// dictionaries are passed over.
bool PhysicsShapeCache::load(const PlistValue& root, const std::string& source) {
    const PlistValue& bodies = root["bodies"];
    if (!bodies.isDict()) return false;
    // A ratio that can't be divided by falls back to 1, which takes the coordinates as metres.
    // With 960, a value of 48 becomes 0.05.
    float ptm = root["metadata"]["ptm_ratio"].asFloat(1);
    if (!(ptm > 0) || !std::isfinite(ptm)) ptm = 1;
    std::vector<std::string> names;
    for (const auto& [name, body] : bodies.entries()) {
        if (!body.isDict()) continue;
        Shape shape;
        if (auto ap = parsePlistPoint(body["anchorpoint"].asString())) shape.anchorPoint = *ap;
        // A refused fixture doesn't stop its body from being stored, so a known shape may have no
        // fixtures at all.
        for (const PlistValue& f : body["fixtures"].items()) {
            Fixture fx;
            if (readFixture(f, ptm, fx)) shape.fixtures.push_back(std::move(fx));
        }
        shapes_[name] = std::move(shape);
        names.push_back(name);
    }
    // Loading the same file again appends its names a second time; on removal, erasing a name
    // already gone does nothing.
    if (!source.empty()) {
        auto& list = namesByFile_[source];
        list.insert(list.end(), names.begin(), names.end());
    }
    return true;
}

bool PhysicsShapeCache::hasShape(const std::string& name) const {
    return shapes_.count(name) != 0;
}

// The pointer goes into the map and stays valid while other shapes are added, but not once this
// one is removed.
const PhysicsShapeCache::Shape* PhysicsShapeCache::getShape(const std::string& name) const {
    auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : &it->second;
}

bool PhysicsShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    const Shape* shape = getShape(name);
    if (!body || !shape) return false;
    for (const Fixture& f : shape->fixtures) {
        b2FixtureDef def;
        def.density = f.density;
        def.friction = f.friction;
        def.restitution = f.restitution;
        def.isSensor = f.isSensor;
        def.filter.categoryBits = f.categoryBits;
        def.filter.maskBits = f.maskBits;
        def.filter.groupIndex = f.groupIndex;
        if (f.isCircle) {
            b2CircleShape circle;
            circle.m_p.Set(f.center.x, f.center.y);
            circle.m_radius = f.radius;
            def.shape = &circle;
            // CreateFixture clones the shape, so def may point at a local. Box2D forbids this call
            // while the world is stepping.
            body->CreateFixture(&def);
            continue;
        }
        for (const Polygon& p : f.polygons) {
            b2Vec2 pts[b2_maxPolygonVertices];
            int n = 0;
            for (Vec2 v : p.points) pts[n++].Set(v.x, v.y);
            b2PolygonShape poly;
            poly.Set(pts, n);
            def.shape = &poly;
            body->CreateFixture(&def);
        }
    }
    return true;
}

bool PhysicsShapeCache::setBodyShape(b2Body* body, const std::string& name) const {
    // The name is checked before anything is destroyed, so an unknown one leaves the body as it
    // was. The loop below takes the list head afresh each time because DestroyFixture unlinks it.
    if (!body || !hasShape(name)) return false;
    while (b2Fixture* f = body->GetFixtureList()) body->DestroyFixture(f);
    return addFixturesToBody(body, name);
}

Vec2 PhysicsShapeCache::anchorPointForShape(const std::string& name) const {
    const Shape* shape = getShape(name);
    return shape ? shape->anchorPoint : Vec2(0.5f, 0.5f);
}

void PhysicsShapeCache::removeShapesWithFile(const std::string& plist) {
    auto it = namesByFile_.find(plist);
    if (it == namesByFile_.end()) return;
    // The names live inside the map entry, so the entry is erased last.
    for (const std::string& n : it->second) shapes_.erase(n);
    namesByFile_.erase(it);
}

void PhysicsShapeCache::removeAllShapes() {
    shapes_.clear();
    namesByFile_.clear();
}

}  // namespace engine
