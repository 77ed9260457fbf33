#include "platform/web/WebVibration.h"

#include <emscripten.h>

namespace {

EM_JS(int, PageCanVibrate, (), { return navigator.vibrate ? 1 : 0; });
// A browser may refuse (no user gesture yet, a setting): it answers false, and nothing buzzes.
EM_JS(void, PageVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

namespace web {

bool WebVibration::Available() const {
    return PageCanVibrate() != 0;
}

void WebVibration::Vibrate(int milliseconds) {
    if (Available()) PageVibrate(milliseconds);
}

}  // namespace web
