/*
 * Maps the triple of class name, method name and signature to a callable and hands out copies of
 * it. One mutex guards the map, and no stored method is called under it, so a running method may
 * register or look up others without deadlock.
 */
#include "engine/platform/NativeBridgeHost.h"

namespace engine {

NativeBridgeHost& NativeBridgeHost::getInstance() {
    static NativeBridgeHost host;
    return host;
}

void NativeBridgeHost::registerStaticMethod(const std::string& className, const std::string& name,
                                            const std::string& signature, Method method) {
    std::lock_guard<std::mutex> lock(mutex_);
    methods_[Key{className, name, signature}] = std::move(method);
}

void NativeBridgeHost::unregisterStaticMethod(const std::string& className, const std::string& name,
                                              const std::string& signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    methods_.erase(Key{className, name, signature});
}

void NativeBridgeHost::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    methods_.clear();
}

NativeBridgeHost::Method NativeBridgeHost::findStaticMethod(const std::string& className,
                                                            const std::string& name,
                                                            const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = methods_.find(Key{className, name, signature});
    // The result is copied before the lock is released, so a concurrent erase cannot destroy the
    // function halfway through.
    return it == methods_.end() ? Method{} : it->second;
}

// Only the part between the parentheses is checked, not the return type. "()V" gives 0, "(I)V"
// gives -1, and "(Ljava/lang/String;)V" gives 1, as i steps from 1 to 19, where the parenthesis
// closes.
int NativeBridgeHost::textArgumentCount(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return -1;
    const std::size_t close = signature.find(')');
    if (close == std::string::npos) return -1;
    static const std::string kText = "Ljava/lang/String;";
    int count = 0;
    std::size_t i = 1;
    while (i < close) {
        if (signature.compare(i, kText.size(), kText) != 0) return -1;
        ++count;
        i += kText.size();
    }
    return count;
}

}  // namespace engine
