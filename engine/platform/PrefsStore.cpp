/*
 * Hands out the installed store through a pointer it does not own, or an in-memory one built on
 * first use.
 */
#include "engine/platform/PrefsStore.h"

#include "engine/platform/MemoryPrefsStore.h"

namespace engine {
namespace {
PrefsStore* gCurrent = nullptr;

PrefsStore& Fallback() {
    static MemoryPrefsStore store;
    return store;
}
}  // namespace

PrefsStore& PrefsStore::Current() {
    return gCurrent != nullptr ? *gCurrent : Fallback();
}

void PrefsStore::SetCurrent(PrefsStore* store) {
    gCurrent = store;
}

}  // namespace engine
