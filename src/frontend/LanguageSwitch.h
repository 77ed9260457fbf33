#pragma once

#include "src/data/Texts.h"

// The player's choice of language, from the welcome screen or the pause menu: kept in the
// preference store and shown at once on the screen that is up.
class LanguageSwitch {
public:
    static void Toggle();
    static void Apply(Language language);
};
