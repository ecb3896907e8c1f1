#include "game/app/SceneRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Scene.h"

namespace {

TEST(SceneRegistry, NamesAreUniqueAndUnknownOnesBuildNothing) {
    SceneRegistry registry;
    int built = 0;
    EXPECT_TRUE(registry.add("b", [&] {
        ++built;
        return engine::Scene::create();
    }));
    EXPECT_TRUE(registry.add("a", [] { return static_cast<engine::Scene*>(nullptr); }));
    // A second registration under a taken name must not replace the first.
    EXPECT_FALSE(registry.add("b", [] { return static_cast<engine::Scene*>(nullptr); }));
    EXPECT_FALSE(registry.add("", [] { return engine::Scene::create(); }));
    EXPECT_FALSE(registry.add("c", nullptr));

    EXPECT_EQ(registry.names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(registry.create("b"), nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(registry.create("a"), nullptr);  // a factory that fails
    EXPECT_EQ(registry.create("zzz"), nullptr);
    EXPECT_FALSE(registry.contains("zzz"));
    engine::AutoreleasePool::current().drain();  // the scene built above, as a frame would
}

}  // namespace
