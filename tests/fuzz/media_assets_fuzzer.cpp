#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/Plist.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/scene/ParticleSystemConfig.h"

// The asset readers behind the physics jar and the particle effects: whatever a shape file
// holds must reach Box2D only as shapes it accepts (it aborts on the others), and a particle
// definition with any embedded data must load or be refused quietly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue root = engine::parsePlist(text);

    auto* cache = engine::PhysicsShapeCache::getInstance();
    cache->removeAllShapes();
    if (cache->addShapesWithData(text)) {
        b2World world(b2Vec2(0, 0));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        for (const auto& [name, shape] : root["bodies"].entries()) {
            cache->setBodyShape(body, name);
            (void)cache->anchorPointForShape(name);
        }
        world.Step(1.0f / 60, 8, 3);
    }
    cache->removeAllShapes();

    engine::ParticleSystemConfig config;
    (void)config.load(root);
    for (const auto& [name, value] : root.entries()) (void)config.load(value);
    return 0;
}
