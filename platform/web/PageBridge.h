#pragma once

#include <string>

namespace web {

// The page's address query ("?seed=7"), or empty.
std::string PageQuery();
// The page's state when the game starts; later changes come through swarm_set_hidden/upright.
bool PageHidden();
bool PageUpright();
// The browser's language (navigator.language), or empty.
std::string PageLanguage();
// Tells the page the language the game shows, for its own notices ("zh" or "en").
void TellPageLanguage(const char* code);
// Tells the page that the game cannot start, with SDL's reason; the page says it plainly.
void ShowStartFailure(const std::string& reason);

}  // namespace web
