#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace engine {
namespace {

// The mouse button's edges as polling code (the multi-touch joystick) reads them, frame by frame:
// "d" went down, "h" held, "u" went up.
std::string Edges(const InputState& in) {
    std::string s;
    if (in.mouseDown[0]) s += 'd';
    if (in.mouseHeld[0]) s += 'h';
    if (in.mouseUp[0]) s += 'u';
    return s.empty() ? "-" : s;
}

// Within one frame the edges read in the order down, then up; a press after its own release
// waits for the next frame, and so does a press whose release was lost.
TEST(InputStateTest, EdgesOfOneFrameNeverPutARelease) {
    using Frame = std::function<void(InputState&)>;
    const glm::vec2 a{10, 10};
    const glm::vec2 b{20, 20};
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::vector<std::string> edges;
        glm::vec2 pressedAt;  // the position seen in the frame the button went down
    };
    const Case cases[] = {
        {"a tap within one frame",
         {[&](InputState& in) {
              in.PressMouse(0, a);
              in.ReleaseMouse(0, a);
          },
          {}},
         {"du", "-"},
         a},
        {"a release and a new press in one frame",
         {[&](InputState& in) { in.PressMouse(0, a); },
          [&](InputState& in) {
              in.ReleaseMouse(0, a);
              in.PressMouse(0, b);
              in.MoveMouse(b + glm::vec2(5, 0));
          },
          {}},
         {"dh", "u", "dh", "h"},
         b + glm::vec2(5, 0)},
        {"a lost release",
         {[&](InputState& in) { in.PressMouse(0, a); },
          [&](InputState& in) { in.PressMouse(0, b); },
          {}},
         {"dh", "u", "dh", "h"},
         b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState in;
        std::vector<std::string> edges;
        glm::vec2 pressedAt{-1.0f};
        std::size_t frame = 0;
        while (frame < c.frames.size() || edges.size() < c.edges.size()) {
            in.BeginFrame();
            if (frame < c.frames.size() && c.frames[frame]) c.frames[frame](in);
            ++frame;
            edges.push_back(Edges(in));
            if (in.mouseDown[0]) pressedAt = in.mousePosition;
        }
        EXPECT_EQ(edges, c.edges);
        EXPECT_EQ(pressedAt, c.pressedAt);
    }
}

}  // namespace
}  // namespace engine
