#pragma once

#include <functional>
#include <string>
#include <vector>

struct AppRoutes;

namespace engine {
class Scene;
}

// Named scene factories, so that `quorvel --start NAME` (development, tests, bots) can open a
// scene directly. A development file registers its scenes with a file-scope SceneRegistration;
// the development folder is linked into the program as object files, so those registrations
// are never dropped. Nothing of the game itself is found through here.
class SceneRegistry {
  public:
    // Builds the scene (autoreleased, as create() hands it out) following the application's
    // routes, or returns null on failure.
    using Factory = std::function<engine::Scene*(const AppRoutes& routes)>;

    static SceneRegistry& instance();

    // False (and nothing changes) when the name is empty or already taken.
    bool add(const std::string& name, Factory factory);
    bool contains(const std::string& name) const;
    // Null for an unknown name or a factory that failed.
    engine::Scene* create(const std::string& name, const AppRoutes& routes) const;
    // Registered names, sorted (for the usage text).
    std::vector<std::string> names() const;

  private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    std::vector<Entry> entries_;
};

struct SceneRegistration {
    SceneRegistration(const std::string& name, SceneRegistry::Factory factory) {
        SceneRegistry::instance().add(name, std::move(factory));
    }
    // A scene that goes nowhere needs no routes.
    SceneRegistration(const std::string& name, std::function<engine::Scene*()> factory)
        : SceneRegistration(
              name, [factory = std::move(factory)](const AppRoutes&) { return factory(); }) {}
};
