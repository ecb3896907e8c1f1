#pragma once

#include <string>
#include <vector>

// The outward calls to the app's host part: a static method found by class, name and
// signature, called with text arguments. A method the host lacks is silent.
namespace platform::NativeBridge {

// The app's main activity class, as the host names it.
inline constexpr const char* kActivityClass = "org/quorvel/app/QuorvelActivity";

inline constexpr const char* kVoidSignature = "()V";
inline constexpr const char* kTextArgumentSignature = "(Ljava/lang/String;)V";
inline constexpr const char* kTextResultSignature = "()Ljava/lang/String;";

// Calls the activity's static method; false when the host has none (nothing happens then).
bool callStaticVoid(const char* name, const char* signature,
                    const std::vector<std::string>& args = {});
// The method's text result, or "" when the host has no such method.
std::string callStaticText(const char* name, const char* signature);

}  // namespace platform::NativeBridge
