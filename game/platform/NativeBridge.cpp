/*
 * Looks up a static method of the activity class at every call and runs it if the host has one, so
 * methods registered or removed later take effect at once.
 */
#include "game/platform/NativeBridge.h"

#include "engine/platform/NativeBridgeHost.h"

namespace platform::NativeBridge {

namespace {

engine::NativeBridgeHost::Method lookUp(const char* name, const char* signature) {
    return engine::NativeBridgeHost::getInstance().findStaticMethod(kActivityClass, name,
                                                                    signature);
}

}  // namespace

bool callStaticVoid(const char* name, const char* signature, const std::vector<std::string>& args) {
    // A call whose arguments do not fit its signature would reach the host malformed.
    if (engine::NativeBridgeHost::textArgumentCount(signature) != static_cast<int>(args.size()))
        return false;
    // A missing method comes back as an empty callable, which must not be called; the false result
    // tells the caller.
    auto method = lookUp(name, signature);
    if (!method) return false;
    method(args);
    return true;
}

std::string callStaticText(const char* name, const char* signature) {
    auto method = lookUp(name, signature);
    return method ? method({}) : std::string();
}

}  // namespace platform::NativeBridge
