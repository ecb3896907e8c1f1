/*
 * Keeps scene factories in a list by name: file-scope registrations fill it through add(), and
 * create() later finds one and runs it with the caller's routes.
 */
#include "game/dev/SceneRegistry.h"

#include <algorithm>

SceneRegistry& SceneRegistry::instance() {
    // A function-local static: registrations run during static initialisation of other files.
    static SceneRegistry registry;
    return registry;
}

bool SceneRegistry::add(const std::string& name, Factory factory) {
    // Refusing a taken name keeps names unique, which lets create() stop at the first match; the
    // earlier registration wins.
    if (name.empty() || !factory || contains(name)) return false;
    entries_.push_back({name, std::move(factory)});
    return true;
}

bool SceneRegistry::contains(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.name == name; });
}

engine::Scene* SceneRegistry::create(const std::string& name, const AppRoutes& routes) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return e.factory(routes);
    }
    return nullptr;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}
