#pragma once

// The cosmetic layer's class-wide state: the effects' `instance` field.
class LookResets {
public:
    static void Register();
};
