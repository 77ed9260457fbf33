#include <emscripten.h>

#include "app/web/WebRun.h"

// The page's calls into the run: pause, text entry and the browser's Back.
namespace web {

namespace {

WebRun* current = nullptr;

}  // namespace

WebRun* CurrentRun() {
    return current;
}

void SetCurrentRun(WebRun* run) {
    current = run;
}

}  // namespace web

// Called by the page: a hidden page or a phone held upright pauses the game.
extern "C" {

EMSCRIPTEN_KEEPALIVE void swarm_set_hidden(int hidden) {
    if (web::WebRun* run = web::CurrentRun()) run->SetHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void swarm_set_upright(int upright) {
    if (web::WebRun* run = web::CurrentRun()) run->SetUpright(upright != 0);
}

// The page's editable element over a name field: its whole text after each change, and at the
// end of the edit.
EMSCRIPTEN_KEEPALIVE void swarm_text_entry(const char* text, int done) {
    if (web::WebRun* run = web::CurrentRun()) run->EnterText(text ? text : "", done != 0);
}

// A replay file the page wrote into the data folder's replays/, watched from the welcome screen:
// 1 when it plays, 0 when the open list shows why not.
EMSCRIPTEN_KEEPALIVE int swarm_open_replay(const char* file) {
    web::WebRun* run = web::CurrentRun();
    return run && file && run->OpenReplay(file) ? 1 : 0;
}

// 1 when the game took the browser's Back (a match is on), 0 when the page should go back.
EMSCRIPTEN_KEEPALIVE int swarm_back() {
    web::WebRun* run = web::CurrentRun();
    return run && run->Back() ? 1 : 0;
}

}  // extern "C"
