/*
 * Calls the bound member operation, or does nothing when either half is null.
 */
#include "src/match/Behavior.h"

#include "src/match/BodyAIManager.h"

void Behavior::operator()() const {
    if (*this) (owner_->*operation_)();
}
