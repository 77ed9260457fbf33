/*
 * Passes each address to the one opener held in a function-local static, or writes it to the log
 * while that opener is empty.
 */
#include "engine/platform/Url.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
Url::Opener& CurrentOpener() {
    static Url::Opener opener;
    return opener;
}
}  // namespace

void Url::Open(std::string_view address) {
    if (CurrentOpener()) {
        CurrentOpener()(address);
        return;
    }
    Log::Line("open url: " + std::string(address));
}

void Url::SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}

}  // namespace engine
