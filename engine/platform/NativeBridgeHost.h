#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

// The host side of the app's outward bridge: static methods of the host's classes, found the
// way the app's runtime finds them, by class name, method name and type signature
// ("()V", "(Ljava/lang/String;)V", "()Ljava/lang/String;"). A lookup that finds nothing is how
// the caller learns that the host lacks a method; the caller then goes on silently.
class NativeBridgeHost {
  public:
    // Text arguments in, an optional text result out (empty for methods returning nothing).
    using Method = std::function<std::string(const std::vector<std::string>& args)>;

    static NativeBridgeHost& getInstance();

    // A later registration of the same class, name and signature replaces the earlier one.
    void registerStaticMethod(const std::string& className, const std::string& name,
                              const std::string& signature, Method method);
    void unregisterStaticMethod(const std::string& className, const std::string& name,
                                const std::string& signature);
    void clear();

    // The method, or an empty function when the host has none by that class, name and
    // signature. The copy may be called after the registry changes.
    Method findStaticMethod(const std::string& className, const std::string& name,
                            const std::string& signature) const;

    // How many text arguments a signature takes (each "Ljava/lang/String;"); -1 when it
    // names an argument type the bridge does not pass.
    static int textArgumentCount(const std::string& signature);

  private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex mutex_;
    std::map<Key, Method> methods_;
};

}  // namespace engine
