/*
 * Runs the UI widgets inside a real engine with scripted input and checks layout, pointer routing,
 * buttons, text entry and scale tweens. A typical test builds a scene with LoadUi, queues input
 * for the coming frame through Step or Click, and then reads widget state or the event log.
 * PointerRecorder components write to that log, a global shared by all recorders, so it has to be
 * cleared before each sequence that is compared. Screen size is global too and is put back after
 * each test. Most cases use a 960 x 540 screen, where one canvas unit is one pixel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

// Absorbs float rounding in scaled layouts such as 4/3, while staying far below the one-pixel
// steps that the tests care about.
constexpr float kEps = 1e-3f;
constexpr int kMouse = EventSystem::kMousePointerId;

// Failures are reported at these lines rather than at the caller, so loops pass `what` to name the
// case that failed.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// One list for all recorders, so the order of events between different widgets can be compared as
// well. Tests that run several cases clear it themselves, because SetUp does so only once per
// test.
std::vector<std::string> gEvents;

// Notes every pointer event as "<object>.<event>" and keeps the drag data.
class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public DragHandler,
                        public EndDragHandler {
public:
    std::vector<PointerEventData> drags;
    // The object that was actually under the pointer, which may be a child without a handler
    // rather than this recorder's own object.
    GameObject* lastPressHit = nullptr;

    void OnPointerDown(const PointerEventData& d) override {
        lastPressHit = d.pressHit;
        Note("down");
    }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnDrag(const PointerEventData& d) override {
        drags.push_back(d);
        Note("drag");
    }
    void OnEndDrag(const PointerEventData&) override { Note("endDrag"); }

private:
    void Note(const char* what) { gEvents.push_back(gameObject().name + "." + what); }
};

using Strings = std::vector<std::string>;

class UiTest : public ::testing::Test, public enginetest::EngineFixture {
public:
    void SetUp() override { gEvents.clear(); }
    // The scene registry and the screen size are static and would leak into the next test. Tests
    // that do not set a size rely on 960 x 540 for their pixel positions.
    void TearDown() override {
        engine::SceneManager::ClearRegistry();
        Screen::width = 960;
        Screen::height = 540;
    }

    // A scene with an event system and a canvas; `build` adds widgets under the canvas.
    Canvas& LoadUi(const std::function<void(Transform& canvas)>& build = {}) {
        // `build` is copied into the lambda, so the scene builder holds no reference to the
        // caller's argument. What `build` itself captured by reference must still live when the
        // scene is built, and longer if it ends up in a listener.
        Scene& scene = Load([build](Scene& s) {
            s.CreateObject("EventSystem").AddComponent<EventSystem>();
            GameObject& root = s.CreateObject("Canvas");
            root.AddComponent<Canvas>();
            if (build) build(root.transform());
        });
        return *scene.Find("Canvas")->GetComponent<Canvas>();
    }

    // An image whose bottom-left corner sits `min` canvas units from the parent's bottom-left.
    static GameObject& Widget(Transform& parent, const char* name, glm::vec2 min, glm::vec2 size) {
        // Anchors and pivot all sit at the bottom-left, so the anchored position is simply the
        // lower-left corner and sizeDelta the full size. Both anchors being equal matters: spread
        // anchors would add the parent's extent to the size. They are set before the position
        // because the offset is measured from them.
        GameObject& o = parent.gameObject().scene().CreateObject(name, &parent);
        o.AddComponent<Image>();
        RectTransform& rect = RectTransform::Of(o);
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(min);
        return o;
    }

    // One frame whose input is `action`.
    void Step(enginetest::TestPlatform::Action action = {}) {
        // The action is booked for the frame that the next line runs, hence the + 1. An empty
        // action is skipped, which makes Step() a plain frame without new input; calling an empty
        // std::function would throw.
        if (action) platform.At(Time::frameCount + 1, std::move(action));
        engine.Frame(Time::kDefaultStep);
    }
    void Click(glm::vec2 at) {
        // Press and release land in the same frame, so one Click is one whole frame and leaves the
        // mouse button up.
        Step([at](InputState& in) {
            in.PressMouse(0, at);
            in.ReleaseMouse(0, at);
        });
    }

    static GameObject& Object(const char* name) {
        // The name must exist in the active scene, as the result of Find is dereferenced
        // unchecked. Tests that load a scene per case call this again after each load instead of
        // keeping a reference.
        return *SceneManager::GetActiveScene()->Find(name);
    }
};

TEST_F(UiTest, CanvasScalesToReferenceWidth) {
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the width over 960: 1920 gives 2 and 1280 gives 4/3. As all three screens are
    // 16:9, the canvas measures 960 x 540 units each time, and its transform sits at the screen's
    // centre, for example (640, 360) for 1280 x 720.
    for (Case c : {Case{960, 540, 1.0f}, Case{1920, 1080, 2.0f}, Case{1280, 720, 4.0f / 3.0f}}) {
        Screen::width = c.width;
        Screen::height = c.height;
        Canvas& canvas = LoadUi();
        Step();
        const std::string what = std::to_string(c.width);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, kEps) << what;
        ExpectNear(canvas.rectTransform().rect().size, glm::vec2(c.width, c.height) / c.scale,
                   what);
        ExpectNear(glm::vec2(canvas.transform().position()), glm::vec2(c.width, c.height) * 0.5f,
                   what);
        EXPECT_NEAR(canvas.transform().localScale().x, c.scale, kEps) << what;
    }
}

TEST_F(UiTest, CanvasWithAReferenceHeightKeepsItWholeOnWideScreens) {
    struct Case {
        int width, height;
        glm::vec2 size;  // the canvas, in canvas units
    };
    // 16:9 as the reference; 20:9 widens the canvas, 4:3 makes it taller.
    for (Case c : {Case{1280, 720, {960, 540}}, Case{1600, 720, {1200, 540}},
                   Case{960, 720, {960, 720}}, Case{800, 600, {960, 720}}}) {
        Screen::width = c.width;
        Screen::height = c.height;
        Canvas& canvas = LoadUi();
        // Set after loading but before the frame, since the checks below read the layout that this
        // Step produces.
        canvas.referenceHeight = 540.0f;
        Step();
        ExpectNear(canvas.rectTransform().rect().size, c.size, std::to_string(c.width));
    }
}

TEST_F(UiTest, RectFollowsAnchorsPivotAndSize) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect local;  // in the 960 x 540 canvas, so screen pixels equal canvas units
        Rect screen;
    };
    // The size is the anchor span times the canvas plus sizeDelta, and the local minimum is minus
    // pivot times size. For the stretched row: 960 - 20 by 540 - 40 gives 940 x 500, with a local
    // minimum of (-470, -250). For the top edge: the anchor is at height 540, the offset of -10
    // puts the top at 530, and a height of 80 puts the bottom at 450.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 60},
         {0, 0},
         {{-50, -30}, {100, 60}},
         {{430, 240}, {100, 60}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {{-470, -250}, {940, 500}},
         {{10, 20}, {940, 500}}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {5, 7},
         {{0, 0}, {100, 50}},
         {{5, 7}, {100, 50}}},
        {"top edge stretched, hanging down",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 80},
         {0, -10},
         {{-480, -80}, {960, 80}},
         {{0, 450}, {960, 80}}},
    };
    LoadUi();
    Transform& canvas = Object("Canvas").transform();
    for (const Case& c : cases) {
        GameObject& o = SceneManager::GetActiveScene()->CreateObject(c.what, &canvas);
        RectTransform& rect = RectTransform::Of(o);
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.sizeDelta;
        rect.SetAnchoredPosition(c.anchored);
        // No frame runs between setting the fields and reading them, so the rectangles must
        // already be right without a layout pass.
        ExpectNear(rect.rect().min, c.local.min, c.what);
        ExpectNear(rect.rect().size, c.local.size, c.what);
        ExpectNear(rect.worldRect().min, c.screen.min, c.what);
        ExpectNear(rect.worldRect().size, c.screen.size, c.what);
        ExpectNear(rect.anchoredPosition(), c.anchored, c.what);
    }
}

TEST_F(UiTest, CornerAnchoredWidgetKeepsItsOffsetThroughScreenMovesAndResize) {
    Screen::width = 1920;
    Screen::height = 1080;
    LoadUi([](Transform& canvas) {
        GameObject& o = canvas.gameObject().scene().CreateObject("badge", &canvas);
        RectTransform& rect = RectTransform::Of(o);
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(1.0f);
        rect.sizeDelta = {100, 50};
        rect.SetAnchoredPosition({-10, -20});
    });
    Step();
    RectTransform& rect = *Object("badge").GetComponent<RectTransform>();
    // Scale 2: canvas units double into pixels, measured from the top-right corner.
    ExpectNear(rect.worldRect().max(), {1920 - 20, 1080 - 40});
    ExpectNear(rect.worldRect().size, {200, 100});

    // Game code moves it in screen pixels; the anchored position reads it back.
    rect.transform().SetPosition({1800, 1000, 0});
    // At scale 2 the new spot is 120 and 80 pixels from the top-right corner (1920, 1080), which
    // is 60 and 40 canvas units.
    ExpectNear(rect.anchoredPosition(), {-60, -40});

    // Taller screen: the canvas grows to 960 x 600 units and the badge stays in its corner.
    Screen::width = 1280;
    Screen::height = 800;
    Step();
    ExpectNear(rect.anchoredPosition(), {-60, -40});
    // The scale is now 1280 / 960 = 4/3 and the canvas 800 / (4/3) = 600 units tall. The corner
    // lands at (900, 560) units, or (1200, 746.67) pixels: the offset is kept in canvas units, not
    // in pixels.
    ExpectNear(rect.worldRect().max(), glm::vec2(960 - 60, 600 - 40) * (4.0f / 3.0f));
}

TEST_F(UiTest, TopmostWidgetTakesThePressAndHandlersAreFoundUpwards) {
    // The widgets overlap on purpose. A covers 0 to 200 on both axes and B covers 100 to 300, so
    // A.under, at 150 to 190, lies entirely beneath B although it is nested deeper than B.
    LoadUi([](Transform& canvas) {
        GameObject& a = Widget(canvas, "A", {0, 0}, {200, 200});
        a.AddComponent<PointerRecorder>();
        Widget(a.transform(), "A.label", {20, 20}, {60, 60});  // no handler of its own
        Widget(a.transform(), "A.over", {150, 20}, {40, 40}).AddComponent<PointerRecorder>();
        Widget(a.transform(), "A.under", {150, 150}, {40, 40}).AddComponent<PointerRecorder>();
        Widget(canvas, "B", {100, 100}, {200, 200}).AddComponent<PointerRecorder>();
    });
    struct Case {
        glm::vec2 at;
        const char* receiver;  // "" = nobody
        const char* hit;
    };
    const Case cases[] = {
        {{10, 10}, "A", "A"},
        {{30, 30}, "A", "A.label"},
        {{160, 30}, "A.over", "A.over"},  // deeper than A
        {{120, 120}, "B", "B"},           // later sibling over A
        {{160, 160}, "B", "B"},           // over A's deeper child too
        {{500, 400}, "", ""},
    };
    for (const Case& c : cases) {
        gEvents.clear();
        // Press and release take a frame each and share one position, so a hit yields exactly
        // down, up and click, all on the same receiver.
        Step([&](InputState& in) { in.PressMouse(0, c.at); });
        Step([&](InputState& in) { in.ReleaseMouse(0, c.at); });
        const std::string receiver = c.receiver;
        if (receiver.empty()) {
            EXPECT_EQ(gEvents, Strings{});
            continue;
        }
        EXPECT_EQ(gEvents, (Strings{receiver + ".down", receiver + ".up", receiver + ".click"}));
        // The receiver and the hit object differ for the label: A gets the events because the
        // search for a handler climbs to the parent, while pressHit still names the label.
        EXPECT_EQ(Object(c.receiver).GetComponent<PointerRecorder>()->lastPressHit, &Object(c.hit));
    }
}

TEST_F(UiTest, InactiveOrDisabledWidgetIsNotHit) {
    struct Case {
        const char* what;
        std::function<void(GameObject& top)> change;
        Strings expected;
    };
    // The first three changes take the top widget out of hit testing, so the press falls through
    // to the bottom one. Disabling only the handler leaves the image as the hit, and the press is
    // swallowed rather than passed to the sibling below.
    const Case cases[] = {
        {"object inactive", [](GameObject& top) { top.SetActive(false); }, {"bottom.down"}},
        {"graphic disabled",
         [](GameObject& top) { top.GetComponent<Image>()->SetEnabled(false); },
         {"bottom.down"}},
        {"not a raycast target",
         [](GameObject& top) { top.GetComponent<Image>()->raycastTarget = false; },
         {"bottom.down"}},
        // Still drawn on top, so it still takes the hit, but nobody hears it.
        {"handler disabled",
         [](GameObject& top) { top.GetComponent<PointerRecorder>()->SetEnabled(false); },
         {}},
    };
    for (const Case& c : cases) {
        LoadUi([](Transform& canvas) {
            Widget(canvas, "bottom", {0, 0}, {100, 100}).AddComponent<PointerRecorder>();
            Widget(canvas, "top", {0, 0}, {100, 100}).AddComponent<PointerRecorder>();
        });
        c.change(*SceneManager::GetActiveScene()->Find("top", true));
        gEvents.clear();
        Step([](InputState& in) { in.PressMouse(0, {50, 50}); });
        EXPECT_EQ(gEvents, c.expected) << c.what;
        // Lets go of the mouse after the check, so the next case does not begin with the button
        // held.
        Step([](InputState& in) { in.ReleaseMouse(0, {50, 50}); });
    }
}

TEST_F(UiTest, DragReportsToItsWidgetWhereverThePointerGoesAndEndsOnce) {
    struct Pointer {
        int id;
        std::function<void(InputState&, glm::vec2)> down, move, up;
    };
    // The same gesture runs for a mouse and for a finger, and the expected events do not depend on
    // which. Only the reported pointer id differs.
    const Pointer pointers[] = {
        {kMouse, [](InputState& in, glm::vec2 p) { in.PressMouse(0, p); },
         [](InputState& in, glm::vec2 p) { in.MoveMouse(p); },
         [](InputState& in, glm::vec2 p) { in.ReleaseMouse(0, p); }},
        {7, [](InputState& in, glm::vec2 p) { in.TouchDown(7, p); },
         [](InputState& in, glm::vec2 p) { in.TouchMove(7, p); },
         [](InputState& in, glm::vec2 p) { in.TouchUp(7, p); }},
    };
    for (const Pointer& pointer : pointers) {
        LoadUi([](Transform& canvas) {
            Widget(canvas, "pad", {0, 0}, {100, 100}).AddComponent<PointerRecorder>();
            Widget(canvas, "other", {300, 200}, {200, 200}).AddComponent<PointerRecorder>();
        });
        gEvents.clear();
        Step([&](InputState& in) { pointer.down(in, {50, 50}); });
        Step([&](InputState& in) { pointer.move(in, {51, 50}); });    // one pixel still counts
        Step([&](InputState& in) { pointer.move(in, {400, 300}); });  // off the pad, onto other
        Step();                                                       // held still: no report
        Step([&](InputState& in) { pointer.up(in, {400, 300}); });
        // A spare frame after the release: a second endDrag or a late click would show up in the
        // log here.
        Step();

        const std::string id = std::to_string(pointer.id);
        // The release happens over "other", yet that widget hears nothing: the pointer stays with
        // the pad it was pressed on. There is no click either.
        EXPECT_EQ(gEvents, (Strings{"pad.down", "pad.drag", "pad.drag", "pad.up", "pad.endDrag"}))
            << id;
        const auto& drags = Object("pad").GetComponent<PointerRecorder>()->drags;
        ASSERT_EQ(drags.size(), 2u) << id;
        EXPECT_EQ(drags[0].pointerId, pointer.id);
        ExpectNear(drags[0].delta, {1, 0}, id);
        // Deltas run from the previous report, not from the press: (400, 300) - (51, 50) = (349,
        // 250). The press position stays at (50, 50) throughout.
        ExpectNear(drags[1].delta, {349, 250}, id);
        ExpectNear(drags[1].position, {400, 300}, id);
        ExpectNear(drags[1].pressPosition, {50, 50}, id);
        EXPECT_EQ(drags[1].pointerDrag, &Object("pad"));
    }
}

// Several changes of one pointer within one frame, as a slow frame delivers them: each reaches
// the widgets in the order it happened, for the mouse and for a finger alike. "pad" (0-100) is
// a drag pad, "knob" (300-500, 200-400) a button-like recorder.
TEST_F(UiTest, ChangesWithinOneFrameArriveInTheirOrder) {
    using Input = std::function<void(InputState&)>;
    struct Pointer {
        const char* what;
        std::function<void(InputState&, glm::vec2)> down, move, up;
    };
    const Pointer pointers[] = {
        {"mouse", [](InputState& in, glm::vec2 p) { in.PressMouse(0, p); },
         [](InputState& in, glm::vec2 p) { in.MoveMouse(p); },
         [](InputState& in, glm::vec2 p) { in.ReleaseMouse(0, p); }},
        {"finger", [](InputState& in, glm::vec2 p) { in.TouchDown(4, p); },
         [](InputState& in, glm::vec2 p) { in.TouchMove(4, p); },
         [](InputState& in, glm::vec2 p) { in.TouchUp(4, p); }},
    };
    const glm::vec2 pad{50, 50};
    const glm::vec2 other{400, 300};
    struct Case {
        const char* what;
        // Yields one Input per frame. The lambdas inside hold the pointer and the two positions by
        // reference, so they must run while the enclosing test's locals are alive, as the loop
        // below does.
        std::function<std::vector<Input>(const Pointer&)> frames;
        Strings events;
    };
    const Case cases[] = {
        {"a press and a move in one frame: the drag starts where the press went",
         [&](const Pointer& p) -> std::vector<Input> {
             // If only the final position of the frame were looked at, the press would go to
             // "other". The expected log has the pad receive it, followed by a drag.
             return {[&](InputState& in) {
                         p.down(in, pad);
                         p.move(in, other);
                     },
                     [&](InputState& in) { p.up(in, other); }};
         },
         {"pad.down", "pad.drag", "pad.up", "pad.endDrag"}},
        {"a press, a move and a release in one frame",
         [&](const Pointer& p) -> std::vector<Input> {
             return {[&](InputState& in) {
                 p.down(in, pad);
                 p.move(in, other);
                 p.up(in, other);
             }};
         },
         {"pad.down", "pad.drag", "pad.up", "pad.endDrag"}},
        {"a release and the next press in one frame: the new press is kept",
         [&](const Pointer& p) -> std::vector<Input> {
             // The pad's release must come before the new press, and the pointer must remain down
             // afterwards. The empty frame that follows checks this: the press on "other" survives
             // it and still ends in a click.
             return {[&](InputState& in) { p.down(in, pad); },
                     [&](InputState& in) {
                         p.up(in, pad);
                         p.down(in, other);
                     },
                     {},
                     [&](InputState& in) { p.up(in, other); }};
         },
         {"pad.down", "pad.up", "pad.click", "other.down", "other.up", "other.click"}},
        {"a lost release: the old press is cancelled and the next tap clicks",
         [&](const Pointer& p) -> std::vector<Input> {
             // A second down without an up closes the first gesture: the pad gets up and endDrag
             // but no click, and all of that arrives before "other" sees its down.
             return {[&](InputState& in) { p.down(in, pad); },
                     [&](InputState& in) { p.move(in, pad + glm::vec2(20, 0)); },
                     [&](InputState& in) { p.down(in, other); },  // no release before it
                     [&](InputState& in) { p.up(in, other); }};
         },
         {"pad.down", "pad.drag", "pad.up", "pad.endDrag", "other.down", "other.up",
          "other.click"}},
    };
    for (const Pointer& pointer : pointers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pointer.what) + ": " + c.what);
            LoadUi([](Transform& canvas) {
                Widget(canvas, "pad", {0, 0}, {100, 100}).AddComponent<PointerRecorder>();
                Widget(canvas, "other", {300, 200}, {200, 200}).AddComponent<PointerRecorder>();
            });
            gEvents.clear();
            for (const Input& frame : c.frames(pointer))
                Step(frame);
            // One more frame without input, to show that nothing was held back and delivered late.
            Step();
            EXPECT_EQ(gEvents, c.events);
        }
    }
}

TEST_F(UiTest, ButtonClicksOnlyWhenReleasedOverItself) {
    struct Case {
        const char* what;
        std::function<void(UiTest&)> gesture;
        bool interactable;
        int clicks;
    };
    // Both points matter: the first lies on the text label over the button, so each press there
    // must also climb from label to button; the second lies on a separate image beside it.
    const glm::vec2 onLabel{50, 50};
    const glm::vec2 elsewhere{250, 50};
    const Case cases[] = {
        {"mouse press and release on it",
         [=](UiTest& t) {
             t.Step([=](InputState& in) { in.PressMouse(0, onLabel); });
             EXPECT_TRUE(Object("button").GetComponent<Button>()->pressed());
             t.Step([=](InputState& in) { in.ReleaseMouse(0, onLabel); });
         },
         true, 1},
        {"tap within one frame",
         [=](UiTest& t) {
             t.Step([=](InputState& in) {
                 in.TouchDown(3, onLabel);
                 in.TouchUp(3, onLabel);
             });
         },
         true, 1},
        {"released on another widget",
         [=](UiTest& t) {
             t.Step([=](InputState& in) { in.PressMouse(0, onLabel); });
             t.Step([=](InputState& in) { in.ReleaseMouse(0, elsewhere); });
         },
         true, 0},
        {"pressed on another widget, released on it",
         [=](UiTest& t) {
             t.Step([=](InputState& in) { in.PressMouse(0, elsewhere); });
             t.Step([=](InputState& in) { in.ReleaseMouse(0, onLabel); });
         },
         true, 0},
        {"not interactable", [=](UiTest& t) { t.Click(onLabel); }, false, 0},
        {"pressed before it took input, released after",
         [=](UiTest& t) {
             t.Step([=](InputState& in) { in.PressMouse(0, onLabel); });
             Object("button").GetComponent<Button>()->interactable = true;
             t.Step([=](InputState& in) { in.ReleaseMouse(0, onLabel); });
         },
         false, 0},
        {"a fresh press once it takes input",
         [=](UiTest& t) {
             t.Step([=](InputState& in) { in.PressMouse(0, onLabel); });
             Object("button").GetComponent<Button>()->interactable = true;
             t.Step([=](InputState& in) { in.ReleaseMouse(0, onLabel); });
             t.Click(onLabel);
         },
         false, 1},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        LoadUi([&](Transform& canvas) {
            GameObject& b = Widget(canvas, "button", {0, 0}, {200, 100});
            Button& button = b.AddComponent<Button>();
            button.interactable = c.interactable;
            // Throws on purpose and is added first, so the counter behind it proves that a failing
            // listener is logged without stopping the others.
            button.onClick.AddListener([] { throw std::runtime_error("broken listener"); });
            // Refers to this iteration's counter, so the clicks have to happen before the
            // iteration ends.
            button.onClick.AddListener([&clicks] { ++clicks; });
            Widget(b.transform(), "label", {25, 25}, {150, 50}).AddComponent<Text>();
            Widget(canvas, "other", {220, 0}, {100, 100});
        });
        // Faults logged by an earlier case would otherwise satisfy the Contains check below.
        Log::Clear();
        c.gesture(*this);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // The fault has to appear exactly when a click was delivered, which also rules out
        // listeners running in the cases that expect none.
        EXPECT_EQ(Log::Contains("fault in onClick of button: broken listener"), c.clicks > 0)
            << c.what;
        EXPECT_FALSE(Object("button").GetComponent<Button>()->pressed()) << c.what;
    }
}

// Listeners run in place: one that adds a listener or clears them all changes the list for the
// next call only, and the one running is not destroyed under itself.
TEST_F(UiTest, ListenersChangedDuringACallTakeEffectOnTheNext) {
    std::vector<std::string> ran;
    LoadUi([&](Transform& canvas) {
        Button& button = Widget(canvas, "button", {0, 0}, {200, 100}).AddComponent<Button>();
        UiEvent<>& click = button.onClick;
        // Once the build function returns, only the listener's own capture keeps this int alive.
        // Reading it after RemoveAllListeners therefore touches the running listener's state,
        // which has to outlast the removal.
        auto alive = std::make_shared<int>(1);
        click.AddListener([&ran, &click] {
            ran.push_back("adder");
            // True only in the first call, when "adder" is the sole entry. The listener added here
            // must not run in that same call, so "last" is still what ends it.
            if (ran.size() == 1) click.AddListener([&ran] { ran.push_back("added"); });
        });
        click.AddListener([&ran, &click, alive] {
            ran.push_back("clearer");
            // The count is 2 when the first call gets here and 5 in the second, so the clear
            // happens in the second call. After it neither "last" nor "added" runs, and the
            // replacement waits for the third call.
            if (ran.size() > 4) {
                click.RemoveAllListeners();
                click.AddListener([&ran] { ran.push_back("after clear"); });
                ran.push_back(*alive == 1 ? "still alive" : "destroyed");
            }
        });
        click.AddListener([&ran] { ran.push_back("last"); });
    });
    UiEvent<>& click = Object("button").GetComponent<Button>()->onClick;
    for (int call = 0; call < 4; ++call)
        click.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"adder", "clearer", "last",         // first
                                             "adder", "clearer", "still alive",  // cleared
                                             "after clear", "after clear"}));
    // The clear removed all four listeners, leaving just the replacement, which accounts for calls
    // three and four.
    EXPECT_EQ(click.listenerCount(), 1u);
}

TEST_F(UiTest, FittedInputFieldShowsTheEndOfItsValueWhileEditing) {
    // While the field has focus, a shrinking line switches to cutting at the start, so the
    // characters typed last stay visible. Wrapped text keeps its mode. Leaving the field must
    // bring back whichever mode was set before.
    for (TextFit fit : {TextFit::ShrinkLine, TextFit::Wrap}) {
        LoadUi([&](Transform& canvas) {
            GameObject& o = Widget(canvas, "field", {0, 0}, {300, 60});
            InputField& field = o.AddComponent<InputField>();
            Text& value = Widget(o.transform(), "value", {0, 0}, {300, 60}).AddComponent<Text>();
            value.fit = fit;
            field.textComponent = &value;
        });
        Text& value = *Object("value").GetComponent<Text>();
        // The click lands on the value text, a child of the field, and still has to focus the
        // field above it.
        Click({150, 30});
        ASSERT_TRUE(Object("field").GetComponent<InputField>()->isFocused());
        EXPECT_EQ(value.fit, fit == TextFit::Wrap ? TextFit::Wrap : TextFit::ShrinkLineCutStart);
        Step([](InputState& in) {
            in.PressKey(KeyCode::Return);
            in.ReleaseKey(KeyCode::Return);
        });
        EXPECT_EQ(value.fit, fit);
    }
}

TEST_F(UiTest, InputFieldTakesUtf8UpToItsLimitAndEndsOnReturnOrAPressElsewhere) {
    Strings changes, ends;
    LoadUi([&](Transform& canvas) {
        GameObject& o = Widget(canvas, "field", {0, 0}, {300, 60});
        InputField& field = o.AddComponent<InputField>();
        // Counted in code points: two Chinese characters already take six bytes, yet a third one
        // still fits.
        field.characterLimit = 3;
        field.textComponent =
            Widget(o.transform(), "value", {0, 0}, {300, 60}).AddComponent<Text>();
        field.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
        field.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    });
    InputField& field = *Object("field").GetComponent<InputField>();
    // Both helpers capture their argument by value, so the returned action does not depend on the
    // helper's parameters once it has returned.
    auto type = [](const std::string& text) { return [text](InputState& in) { in.text += text; }; };
    auto key = [](KeyCode k) {
        return [k](InputState& in) {
            in.PressKey(k);
            in.ReleaseKey(k);
        };
    };

    Step(type("ignored"));  // not focused yet
    Click({50, 30});
    EXPECT_TRUE(field.isFocused());
    Step(type("你好"));
    // Only part of this input fits: the first character is taken, the second is dropped, and the
    // change is reported once with the shortened value.
    Step(type("世界"));  // the limit counts code points, not bytes
    EXPECT_EQ(field.text(), "你好世");
    Step(key(KeyCode::Backspace));
    EXPECT_EQ(field.text(), "你好");
    EXPECT_EQ(field.textComponent->text, "你好");
    Step(key(KeyCode::Return));
    EXPECT_FALSE(field.isFocused());
    Step(type("x"));
    // Text typed before focus and after Return leaves no trace here. Return itself reports an end
    // of editing but no change.
    EXPECT_EQ(changes, (Strings{"你好", "你好世", "你好"}));
    EXPECT_EQ(ends, (Strings{"你好"}));

    // Focusing again keeps the old value and appends to it: two characters plus "!" just reach the
    // limit of three.
    Click({50, 30});
    Step(type("!"));
    // Nothing is hit here, and that alone must end the edit and report the value, just as Return
    // does.
    Click({600, 400});  // empty screen
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, (Strings{"你好", "你好!"}));
}

TEST(UiUtf8, AppendKeepsWholePrintableCodePoints) {
    struct Case {
        const char* start;
        const char* typed;
        // The most code points the whole text may have, including those already in `start`; 0
        // means no limit, as the first rows show.
        std::size_t limit;
        const char* expected;
    };
    const Case cases[] = {
        {"", "a\tb\x7f", 0, "ab"},  // control characters dropped
        {"", "\xE4\xBD", 0, ""},    // cut-off sequence dropped
        {"", "\x80z", 0, "z"},      // stray continuation byte skipped
        {"é", "😀x", 2, "é😀"},       // four bytes, one code point
        {"abc", "d", 3, "abc"},     // already full
    };
    for (const Case& c : cases) {
        std::string text = c.start;
        utf8::AppendLimited(text, c.typed, c.limit);
        EXPECT_EQ(text, c.expected) << c.typed;
    }
    std::string text = "a😀";
    // Removes the whole four-byte character, not just its last byte, which would leave broken
    // UTF-8 behind.
    EXPECT_TRUE(utf8::PopBack(text));
    EXPECT_EQ(text, "a");
}

TEST_F(UiTest, ScaleTweenWaitsForItsDelayAndLandsOnItsFrame) {
    Scene& scene = Load([](Scene& s) {
        GameObject& o = s.CreateObject("popup");
        o.transform().SetLocalScale({1, 1, 1});
        Tween::ScaleTo(o, {2, 2, 1}, 0.25f, 0.5f);  // 30 frames waiting, 15 moving
    });
    const Transform& t = scene.Find("popup")->transform();
    int landed = 0;
    // Stops at the first frame that reaches the target exactly, so `landed` is that frame's
    // number, or 0 if it never arrives within 60 frames.
    for (int frame = 1; frame <= 60 && !landed; ++frame) {
        engine.Frame(1.0f / 60);
        if (frame == 30) {
            EXPECT_FLOAT_EQ(t.localScale().x, 1.0f) << "still waiting";
        }
        if (frame == 38) {
            // Eight of the fifteen moving frames have passed, and the scale grows in a straight
            // line from 1 to 2.
            EXPECT_NEAR(t.localScale().x, 1.0f + 8.0f / 15.0f, kEps);
        }
        // Compared without tolerance: the tween has to end on the target itself, not on a rounded
        // sum close to it.
        if (t.localScale().x == 2.0f) landed = frame;
    }
    EXPECT_EQ(landed, 45);
    EXPECT_EQ(t.localScale(), glm::vec3(2, 2, 1));
}

TEST_F(UiTest, NewScaleToReplacesTheRunningOne) {
    Scene& scene = Load([](Scene& s) { Tween::ScaleTo(s.CreateObject("o"), {3, 3, 3}, 1.0f); });
    GameObject& o = *scene.Find("o");
    Frames(10);
    // A duration of zero applies the scale inside the call, so the next check needs no frame. The
    // earlier tween still had 50 of its 60 frames to go.
    Tween::ScaleTo(o, {0.5f, 0.5f, 0.5f}, 0.0f);  // at once
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.5f));
    Frames(60);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.5f)) << "the old tween must not resume";
    std::vector<ScaleTween*> tweens;
    o.GetComponents(tweens);
    // Replacing must not pile up components: a single ScaleTween remains on the object after two
    // calls.
    EXPECT_EQ(tweens.size(), 1u);
}

TEST_F(UiTest, PulseGrowsThenShrinksFromWhereTheGrowEnded) {
    Scene& scene = Load([](Scene& s) { s.CreateObject("text"); });
    GameObject& o = *scene.Find("text");
    Tween::ScaleTo(o, {1.2f, 1.2f, 1}, 0.3f);
    // The delay equals the first tween's duration, so this one must queue behind it rather than
    // replace it.
    Tween::ScaleTo(o, {1, 1, 1}, 0.5f, 0.3f);
    Frames(18);
    EXPECT_NEAR(o.transform().localScale().x, 1.2f, kEps);
    Frames(15);
    // Halfway through its 30 frames the shrink is midway between 1.2 and 1. Had it taken its start
    // value when it was requested, at scale 1, this would read 1.0 instead.
    EXPECT_NEAR(o.transform().localScale().x, 1.1f, kEps);
    Frames(15);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1, 1, 1));
}

}  // namespace
