#pragma once

// The front end's class-wide state: the single instances of the welcome screen, the shop and the
// native bridge, and the count of feedback questions.
class FrontendResets {
public:
    static void Register();
};
