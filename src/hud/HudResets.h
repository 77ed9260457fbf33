#pragma once

// The HUD's class-wide state: its single instance.
class HudResets {
public:
    static void Register();
};
