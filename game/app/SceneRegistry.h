#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// Named scene factories, so that `quorvel --start NAME` (development, tests, bots) can open a
// scene directly. A scene file registers itself with a file-scope SceneRegistration; the game
// library is linked whole into the program, so those registrations are never dropped.
class SceneRegistry {
  public:
    // Builds the scene (autoreleased, as create() hands it out) or returns null on failure.
    using Factory = std::function<engine::Scene*()>;

    static SceneRegistry& instance();

    // False (and nothing changes) when the name is empty or already taken.
    bool add(const std::string& name, Factory factory);
    bool contains(const std::string& name) const;
    // Null for an unknown name or a factory that failed.
    engine::Scene* create(const std::string& name) const;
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
};
