/*
 * Holds the program's one lookup in a function-local static, built on first use, so Set works even
 * during static initialisation.
 */
#include "engine/ui/SpriteSizes.h"

#include <utility>

namespace engine {

namespace {
SpriteSizes::Lookup& Current() {
    static SpriteSizes::Lookup lookup;
    return lookup;
}
}  // namespace

void SpriteSizes::Set(Lookup lookup) {
    Current() = std::move(lookup);
}

glm::vec2 SpriteSizes::Of(std::string_view sprite) {
    const Lookup& lookup = Current();
    return lookup ? lookup(sprite) : kDefault;
}

}  // namespace engine
