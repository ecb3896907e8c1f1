#include "game/dev/SceneRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"

namespace {

using Routes = const AppRoutes&;

TEST(SceneRegistry, NamesAreUniqueAndUnknownOnesBuildNothing) {
    SceneRegistry registry;
    AppRoutes routes;
    int built = 0;
    EXPECT_TRUE(registry.add("b", [&](Routes given) {
        EXPECT_EQ(&given, &routes);  // the factory follows the table it is given
        ++built;
        return engine::Scene::create();
    }));
    EXPECT_TRUE(registry.add("a", [](Routes) { return static_cast<engine::Scene*>(nullptr); }));
    // A second registration under a taken name must not replace the first.
    EXPECT_FALSE(registry.add("b", [](Routes) { return static_cast<engine::Scene*>(nullptr); }));
    EXPECT_FALSE(registry.add("", [](Routes) { return engine::Scene::create(); }));
    EXPECT_FALSE(registry.add("c", nullptr));

    EXPECT_EQ(registry.names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(registry.create("b", routes), nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(registry.create("a", routes), nullptr);  // a factory that fails
    EXPECT_EQ(registry.create("zzz", routes), nullptr);
    EXPECT_FALSE(registry.contains("zzz"));
    engine::AutoreleasePool::current().drain();  // the scene built above, as a frame would
}

}  // namespace
