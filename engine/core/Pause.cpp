/*
 * Sets or clears one holder's bit, so repeating a call changes nothing.
 */
#include "engine/core/Pause.h"

namespace engine {

void Pause::Hold(Holder holder, bool hold) {
    const unsigned bit = static_cast<unsigned>(holder);
    holders_ = hold ? (holders_ | bit) : (holders_ & ~bit);
}

}  // namespace engine
