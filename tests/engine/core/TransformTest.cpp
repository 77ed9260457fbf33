#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

// Counts what a listener hears.
struct Counter final : TransformListener {
    int heard = 0;
    void OnTransformChanged() override { ++heard; }
};

class TransformTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    void SetUp() override {
        scene = &Load([](Scene&) {});
    }
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return scene->CreateObject(name, parent).transform();
    }
    Scene* scene = nullptr;
};

TEST_F(TransformTest, EulerZAndAxes) {
    Transform& t = Make("t");
    struct Case {
        float degrees;
        glm::vec3 up;
    };
    for (Case c :
         {Case{0, {0, 1, 0}}, Case{90, {-1, 0, 0}}, Case{180, {0, -1, 0}}, Case{270, {1, 0, 0}}}) {
        t.SetEulerZ(c.degrees);
        ExpectNear(t.up(), c.up);
        EXPECT_NEAR(t.eulerZ(), c.degrees, kEps);
    }
    t.SetEulerZ(-90);
    EXPECT_NEAR(t.eulerZ(), 270, kEps);
    t.SetUp({1, 0, 0});
    EXPECT_NEAR(t.eulerZ(), 270, kEps);
    t.SetUp({0, -1, 0});  // opposite of the current up: half a turn about z, not a flip through z
    ExpectNear(t.up(), {0, -1, 0});
    ExpectNear(t.forward(), {0, 0, 1});
}

TEST_F(TransformTest, ChildFollowsParentAndTranslateIgnoresScale) {
    Transform& parent = Make("p");
    Transform& child = Make("c", &parent);
    child.SetLocalPosition({0, 2, 0});
    parent.SetPosition({10, 0, 0});
    parent.SetEulerZ(90);
    parent.SetLocalScale({2, 2, 2});
    ExpectNear(child.position(), {6, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    parent.Translate({0, 1, 0});  // along its own up, which now points to -x
    ExpectNear(parent.position(), {9, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocal) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    a.SetPosition({5, 5, 0});
    a.SetLocalScale({2, 2, 1});
    b.SetPosition({1, 2, 0});
    b.SetParent(&a, true);
    ExpectNear(b.position(), {1, 2, 0});
    ExpectNear(b.lossyScale(), {1, 1, 1});
    b.SetParent(nullptr, false);
    ExpectNear(b.position(), b.localPosition());
    Transform& c = Make("c");
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(&a, false);
    ExpectNear(c.position(), {7, 5, 0});
    a.SetParent(&c);  // a cycle: refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(TransformTest, LookRotationPointsForwardWithTheUpHint) {
    Transform& t = Make("t");
    t.SetForward({1, 0, 0}, {0, 1, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.up(), {0, 1, 0});
    t.LookAt({0, 0, 0}, {0, 0, 1});  // target at own position: degenerate, stays valid
    EXPECT_NEAR(glm::length(t.rotation()), 1.0f, kEps);
}

// Roots skip the matrix and unit turns skip the general case; the numbers stay the matrix's.
TEST_F(TransformTest, ShortcutsAgreeWithTheMatrix) {
    Transform& parent = Make("p");
    Transform& child = Make("c", &parent);
    parent.SetPositionAndRotation({3, -2, 0}, AngleAxisZ(30));
    parent.SetLocalScale({2, 0.5f, 1});
    child.SetPositionAndRotation({1, 4, 0}, AngleAxisZ(75));
    ExpectNear(child.position(), {1, 4, 0});
    EXPECT_NEAR(child.eulerZ(), 75, kEps);
    for (Transform* t : {&parent, &child}) {
        const glm::mat4& m = t->localToWorldMatrix();
        ExpectNear(t->position(), glm::vec3(m[3]));
        const glm::vec3 p{-3, 7, 0};
        ExpectNear(t->InverseTransformPoint(p), glm::vec3(glm::inverse(m) * glm::vec4(p, 1)));
    }
    for (glm::vec3 d : {glm::vec3{1, 0, 0}, {0.6f, -0.8f, 0}, {0, -1, 0}, {-0.3f, 0.2f, 0}}) {
        ExpectNear(UpToRotation(d) * glm::vec3(0, 1, 0), glm::normalize(d));
        ExpectNear(UpToRotation(d) * glm::vec3(0, 0, 1), {0, 0, 1});  // turns within the plane
    }
}

// A listener hears each change of its own transform, and an ancestor's change once its world
// values have been read since; the values themselves are never stale.
TEST_F(TransformTest, ListenersHearOwnChangesAndParentChangesAfterARead) {
    Counter counter;
    Transform& parent = Make("p");
    Transform& child = Make("c", &parent);
    child.AddChangeListener(&counter);
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalPosition({2, 0, 0});
    parent.SetEulerZ(45);  // nobody read the child since its last change
    EXPECT_EQ(counter.heard, 2);
    ExpectNear(child.position(), {std::sqrt(2.0f), std::sqrt(2.0f), 0});
    parent.SetEulerZ(90);
    EXPECT_EQ(counter.heard, 3);
    ExpectNear(child.position(), {0, 2, 0});
    child.RemoveChangeListener(&counter);
}

// A child that follows on read gives the numbers a cached one gives, bit for bit, after any move
// of its parent; an offset child hangs at the parent's position, upright and unscaled by it. A
// parent's move marks their slots for the broadphase, and what hangs under them stays fresh.
TEST_F(TransformTest, ChildrenFollowingOnReadMatchTheCachedOnes) {
    Counter counter;
    Transform& parent = Make("p");
    Transform& cached = Make("c", &parent);
    Transform& onRead = Make("r", &parent);
    Transform& offset = Make("o", &parent);
    Transform& underRead = Make("rr", &onRead);    // cached, under an on-read child
    Transform& underOffset = Make("oo", &offset);  // on read, under an offset child
    onRead.SetFollow(Follow::OnRead);
    offset.SetFollow(Follow::Offset);
    underOffset.SetFollow(Follow::OnRead);
    onRead.AddChangeListener(&counter);
    for (Transform* t : {&cached, &onRead}) {
        t->SetLocalPosition({0.5f, -1.25f, 0});
        t->SetLocalEulerZ(33);
        t->SetLocalScale({1.5f, 0.75f, 1});
    }
    offset.SetLocalPosition({-0.5f, -2.05f, 0});
    underRead.SetLocalPosition({1, 1, 0});
    underOffset.SetLocalScale({0.3f, 0.16f, 1});
    for (const Transform* t : {&onRead, &offset, &underOffset})
        scene->transforms().SetTracked(t->slot(), true);
    const glm::vec3 steps[] = {{3, -2, 0}, {3.1f, -1.7f, 0}, {-40.3f, 12.9f, 0}};
    for (int i = 0; i < 3; ++i) {
        scene->transforms().ClearMoved();
        counter.heard = 0;
        parent.SetPositionAndRot(steps[i], Rot::FromDegrees(17.0f + 71.0f * static_cast<float>(i)));
        if (i == 2) parent.SetLocalScale({2, 2, 1});
        EXPECT_GE(counter.heard, 1) << "a listener on a child that follows on read hears";
        for (const Transform* t : {&onRead, &offset, &underOffset}) {
            const auto moved = scene->transforms().moved();
            EXPECT_NE(std::find(moved.begin(), moved.end(), t->slot()), moved.end())
                << t->gameObject().name << " marked at step " << i;
        }
        EXPECT_EQ(onRead.position(), cached.position());
        EXPECT_EQ(onRead.rot().c, cached.rot().c);
        EXPECT_EQ(onRead.rot().s, cached.rot().s);
        EXPECT_EQ(onRead.lossyScale(), cached.lossyScale());
        EXPECT_EQ(onRead.localToWorldMatrix(), cached.localToWorldMatrix());
        ExpectNear(underRead.position(), onRead.TransformPoint({1, 1, 0}));
        EXPECT_EQ(offset.position(), parent.position() + glm::vec3(-0.5f, -2.05f, 0));
        EXPECT_EQ(offset.eulerZ(), 0.0f);
        EXPECT_EQ(offset.lossyScale(), glm::vec3(1));
        EXPECT_EQ(glm::vec3(underOffset.localToWorldMatrix()[3]), offset.position());
        EXPECT_EQ(underOffset.lossyScale(), glm::vec3(0.3f, 0.16f, 1));
    }
    // Placed in world terms, an offset child keeps them through its parent's turn and a move.
    offset.SetPositionAndRot({5, 5, 0}, Rot::FromDegrees(90));
    ExpectNear(offset.position(), {5, 5, 0});
    parent.SetEulerZ(200);
    ExpectNear(offset.position(), {5, 5, 0});
    EXPECT_NEAR(offset.eulerZ(), 90, kEps);
    offset.SetParent(&cached, true);
    ExpectNear(offset.position(), {5, 5, 0});
    EXPECT_NEAR(offset.eulerZ(), 90, kEps);
    ExpectNear(offset.lossyScale(), {1, 1, 1});
    // Unheard, the on-read child is marked from its parent's list, and its cached child is
    // visited from there.
    onRead.RemoveChangeListener(&counter);
    ExpectNear(underRead.position(), onRead.TransformPoint({1, 1, 0}));
    parent.SetPositionAndRot({7, 7, 0}, Rot::FromDegrees(5));
    ExpectNear(underRead.position(), onRead.TransformPoint({1, 1, 0}));
    parent.SetPositionAndRot({-7, 2, 0}, Rot::FromDegrees(95));
    ExpectNear(underRead.position(), onRead.TransformPoint({1, 1, 0}));
}

}  // namespace

namespace {

// Only tracked slots are listed, each once, in the order of their first move; a slot taken over
// by a new object starts untracked, though its old entry may still stand in the list.
TEST_F(TransformTest, OnlyTrackedSlotsAreListedAsMoved) {
    TransformStore& store = scene->transforms();
    Transform& parent = Make("p");
    Transform& tracked = Make("t", &parent);
    Transform& label = Make("l", &parent);  // nobody reads its moves
    tracked.SetFollow(Follow::OnRead);
    label.SetFollow(Follow::OnRead);
    store.SetTracked(tracked.slot(), true);
    store.SetTracked(parent.slot(), true);
    auto listed = [&store] {
        return std::vector<std::uint32_t>(store.moved().begin(), store.moved().end());
    };
    store.ClearMoved();
    parent.SetPosition({1, 2, 0});
    label.SetLocalPosition({0, -1, 0});
    parent.SetPosition({2, 2, 0});
    EXPECT_EQ(listed(), (std::vector<std::uint32_t>{parent.slot(), tracked.slot()}));

    store.ClearMoved();
    store.SetTracked(parent.slot(), false);
    parent.SetPosition({3, 2, 0});
    EXPECT_EQ(listed(), std::vector<std::uint32_t>{tracked.slot()});

    // Released while listed, and taken again before the list is cleared.
    const std::uint32_t slot = tracked.slot();
    scene->Destroy(tracked.gameObject());
    scene->FlushDestroyed();
    Transform& next = Make("n");
    ASSERT_EQ(next.slot(), slot);
    EXPECT_FALSE(store.tracked(slot));
    store.ClearMoved();
    next.SetPosition({5, 5, 0});
    EXPECT_TRUE(listed().empty());
    store.SetTracked(slot, true);
    next.SetPosition({6, 5, 0});
    EXPECT_EQ(listed(), std::vector<std::uint32_t>{slot});
}

}  // namespace
