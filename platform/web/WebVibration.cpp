#include "platform/web/WebVibration.h"

#include <emscripten.h>

namespace {

EM_JS(int, PageCanVibrate, (), {
    return typeof navigator != = "undefined" && typeof navigator.vibrate == = "function" ? 1 : 0;
});
// A browser may refuse (no user gesture yet, a setting): a buzz that does not come is no fault.
EM_JS(void, PageVibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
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
