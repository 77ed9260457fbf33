/*
 * Calls the stored member function on its owner, if the behaviour is set.
 */
#include "src/ai/Behavior.h"

#include "src/ai/BodyAIManager.h"

void Behavior::operator()() const {
    if (*this) (owner_->*operation_)();
}
