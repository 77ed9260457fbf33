#pragma once

class BodyAIManager;

// One behaviour of one controller. A plain pair of object and member operation, so switching
// behaviour is an assignment and running one allocates nothing.
class Behavior {
public:
    using Operation = void (BodyAIManager::*)();

    Behavior() = default;
    Behavior(BodyAIManager* owner, Operation op) : owner_(owner), operation_(op) {}

    void operator()() const;
    explicit operator bool() const { return owner_ != nullptr && operation_ != nullptr; }
    Operation operation() const { return operation_; }

private:
    BodyAIManager* owner_ = nullptr;
    Operation operation_ = nullptr;
};
