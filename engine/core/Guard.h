#pragma once

#include <exception>

namespace engine {

class Component;

void LogCallbackFault(const Component& component, const char* callback, const char* message);

// Runs one callback of a component; a fault in it is logged with the object's name and the
// frame goes on.
template <class F>
void GuardedCall(const Component& component, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogCallbackFault(component, callback, e.what());
    } catch (...) {
        LogCallbackFault(component, callback, "unknown exception");
    }
}

}  // namespace engine
