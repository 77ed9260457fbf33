#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerListener.h"

using namespace engine;

namespace {

class Contacts : public Component, public TriggerListener {
public:
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& o) override {
        events.push_back("enter " + o.gameObject().name);
    }
    void OnTriggerStay2D(Collider2D& o) override {
        events.push_back("stay " + o.gameObject().name);
    }
    void OnTriggerExit2D(Collider2D& o) override {
        events.push_back("exit " + o.gameObject().name);
    }
};

// Every case runs over both broadphases: they must agree.
class PhysicsTest : public ::testing::TestWithParam<PhysicsWorld::Broadphase>,
                    public enginetest::EngineFixture {
protected:
    void SetUp() override {
        PhysicsWorld::defaultBroadphase = GetParam();
        scene = &Load([](Scene&) {});
    }
    void TearDown() override { PhysicsWorld::defaultBroadphase = PhysicsWorld::Broadphase::Grid; }

    CircleCollider2D& Circle(const char* name, glm::vec2 at, float radius,
                             Transform* parent = nullptr) {
        GameObject& o = scene->CreateObject(name, parent);
        o.transform().SetLocalPosition({at, 0.0f});
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetRadius(radius);
        return c;
    }
    int Query(const Collider2D& c) {
        return Physics2D::OverlapCollider(c, ContactFilter2D::NoFilter(), buffer);
    }

    Scene* scene = nullptr;
    std::array<Collider2D*, 10> buffer{};
};

TEST_P(PhysicsTest, QueryFillsAtMostTheBufferAndNeverReturnsItself) {
    CircleCollider2D& self = Circle("self", {0, 0}, 1.0f);
    for (int i = 0; i < 15; ++i)
        Circle("near", {0.1f * static_cast<float>(i), 0}, 0.5f);
    Circle("far", {10, 0}, 0.5f);
    ASSERT_EQ(Query(self), 10);
    for (Collider2D* c : buffer) {
        EXPECT_NE(c, &self);
        EXPECT_EQ(c->gameObject().name, "near");
    }
}

TEST_P(PhysicsTest, TouchingCirclesOverlapAndAChildColliderIsFound) {
    GameObject& body = scene->CreateObject("body");
    CircleCollider2D& circle = Circle("circle", {0, 0}, 1.0f, &body.transform());
    body.AddComponent<CircleCollider2D>().SetRadius(0.2f);  // on the parent: a different collider
    Circle("edge", {1.5f, 0}, 0.5f);
    EXPECT_EQ(Query(circle), 2);
}

// The same for a child that keeps its world values and one that follows its parent on read (the
// broadphase works out the latter's circle from the transforms' arrays while it sits at the
// parent's origin, and through the transform once it does not or its parent has a parent).
TEST_P(PhysicsTest, WorldScaleChangesTheRadiusAndMovesAreSeenAtOnce) {
    for (Follow follow : {Follow::Cached, Follow::OnRead}) {
        SCOPED_TRACE(static_cast<int>(follow));
        GameObject& parent = scene->CreateObject("parent");
        parent.transform().SetPosition({-50, 0, 0});
        CircleCollider2D& c = Circle("child", {0, 0}, 1.0f, &parent.transform());
        c.transform().SetFollow(follow);
        CircleCollider2D& other = Circle("other", {-47, 0}, 0.5f);
        EXPECT_EQ(Query(c), 0);
        parent.transform().SetLocalScale({3, 3, 1});
        EXPECT_FLOAT_EQ(c.worldRadius(), 3.0f);
        EXPECT_EQ(Query(c), 1);
        other.transform().SetPosition({-30, 0, 0});  // no frame in between
        EXPECT_EQ(Query(c), 0);
        parent.transform().SetPosition({-31, 0, 0});
        EXPECT_EQ(Query(c), 1);
        c.transform().SetLocalScale({0.5f, 0.5f, 1});  // its own scale times the parent's
        parent.transform().SetPosition({-32.5f, 0, 0});
        EXPECT_EQ(Query(c), 0);
        c.transform().SetLocalPosition({1, 0, 0});  // off the origin: scaled by the parent
        EXPECT_EQ(Query(c), 1);
        GameObject& top = scene->CreateObject("top");
        parent.transform().SetParent(&top.transform(), true);  // no longer a root
        top.transform().SetPosition({-10, 0, 0});
        EXPECT_EQ(Query(c), 0);
        c.transform().SetLocalPosition({0, 0, 0});
        top.transform().SetPosition({1.5f, 0, 0});  // the parent at -31
        EXPECT_EQ(Query(c), 1);
        Destroy(top);
        Destroy(other.gameObject());
        Frames(1);
    }
}

TEST_P(PhysicsTest, InactiveObjectsAndDisabledCollidersTakeNoPart) {
    CircleCollider2D& self = Circle("self", {0, 0}, 1.0f);
    CircleCollider2D& a = Circle("a", {0.5f, 0}, 0.5f);
    CircleCollider2D& b = Circle("b", {-0.5f, 0}, 0.5f);
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    EXPECT_EQ(Query(self), 0);
    b.SetEnabled(true);
    EXPECT_EQ(Query(self), 1);
    self.gameObject().SetActive(false);
    EXPECT_EQ(Query(self), 0);
    // Nor does a query from a collider that takes no part, however it came to: disabled, or
    // under an inactive parent, and it asks again once it is back.
    self.gameObject().SetActive(true);
    EXPECT_EQ(Query(self), 1);
    self.SetEnabled(false);
    EXPECT_EQ(Query(self), 0);
    self.SetEnabled(true);
    GameObject& holder = scene->CreateObject("holder");
    CircleCollider2D& held = Circle("held", {0, 0}, 1.0f, &holder.transform());
    EXPECT_EQ(Query(held), 2);
    holder.SetActive(false);
    EXPECT_EQ(Query(held), 0);
    holder.SetActive(true);
    EXPECT_EQ(Query(held), 2);
}

TEST_P(PhysicsTest, TriggerEnterStayExitOverFrames) {
    CircleCollider2D& listenerCircle = Circle("listener", {0, 0}, 1.0f);
    Contacts& contacts = listenerCircle.gameObject().AddComponent<Contacts>();
    CircleCollider2D& mover = Circle("mover", {1.5f, 0}, 1.0f);
    Frames(2);
    mover.transform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(contacts.events,
              (std::vector<std::string>{"enter mover", "stay mover", "exit mover"}));

    contacts.events.clear();
    mover.transform().SetPosition({0, 0, 0});
    Frames(1);
    mover.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(contacts.events, (std::vector<std::string>{"enter mover", "exit mover"}));
}

// The scene tells its world of every new component: a listener may come after its collider.
TEST_P(PhysicsTest, AListenerAddedAfterItsColliderHearsTheOverlap) {
    CircleCollider2D& listenerCircle = Circle("listener", {0, 0}, 1.0f);
    Circle("other", {1.5f, 0}, 1.0f);
    Frames(1);
    Contacts& contacts = listenerCircle.gameObject().AddComponent<Contacts>();
    Frames(1);
    EXPECT_EQ(contacts.events, (std::vector<std::string>{"enter other"}));
}

// Owners come beside their colliders, in the same order as a query without them. One named
// after its collider came is handed back once components change (or as none before: the caller
// asks the collider then); a freed and reused entry names nobody it used to.
TEST_P(PhysicsTest, AQueryHandsBackEachOwnerBesideItsCollider) {
    CircleCollider2D& self = Circle("self", {0, 0}, 1.0f);
    std::vector<Component*> named;
    for (int i = 0; i < 6; ++i) {
        CircleCollider2D& c = Circle("near", {0.3f * static_cast<float>(i), 0}, 0.5f);
        c.owner = i % 2 == 0 ? &c.gameObject().AddComponent<Contacts>() : nullptr;
        named.push_back(c.owner);
    }
    CircleCollider2D& gone = Circle("gone", {0, 0.2f}, 0.5f);
    gone.owner = &gone;
    Frames(1);
    Destroy(gone.gameObject());
    Frames(1);
    Circle("late", {0, -0.2f}, 0.5f);  // may take the freed entry, named by nobody
    std::array<Component*, 10> owners{};
    owners.fill(&self);
    const int n = Physics2D::OverlapCollider(self, ContactFilter2D::NoFilter(), buffer, owners);
    const std::array<Collider2D*, 10> found = buffer;
    ASSERT_EQ(Query(self), n);
    ASSERT_EQ(n, 7);
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(found[at], buffer[at]) << "same order at " << i;
        EXPECT_EQ(owners[at], found[at]->owner) << found[at]->gameObject().name << " at " << i;
    }
    for (Component* owner : named) {
        if (owner) {
            EXPECT_NE(std::find(owners.begin(), owners.end(), owner), owners.end());
        }
    }
}

TEST_P(PhysicsTest, DestroyedColliderLeavesTheTreeWithoutAnExit) {
    CircleCollider2D& listenerCircle = Circle("listener", {0, 0}, 1.0f);
    Contacts& contacts = listenerCircle.gameObject().AddComponent<Contacts>();
    CircleCollider2D& other = Circle("other", {0.5f, 0}, 1.0f);
    Frames(1);
    Destroy(other.gameObject());
    Frames(2);
    EXPECT_EQ(contacts.events, (std::vector<std::string>{"enter other", "stay other"}));
    EXPECT_EQ(scene->physics().colliderCount(), 1u);
    EXPECT_EQ(Query(listenerCircle), 0);
}

// A removal hands its place in the world's list to the last collider; every one left, and one
// that comes after, still hears its contacts.
TEST_P(PhysicsTest, CollidersRemovedInAnyOrderLeaveTheOthersListening) {
    Circle("probe", {0, 0}, 5.0f);
    std::vector<CircleCollider2D*> circles;
    for (int i = 0; i < 5; ++i) {  // around the probe's centre, apart from each other
        const float a = 1.2566371f * static_cast<float>(i);
        circles.push_back(&Circle("listener", {3.0f * std::cos(a), 3.0f * std::sin(a)}, 0.5f));
    }
    auto listen = [](CircleCollider2D& c) -> Contacts& {
        return c.gameObject().AddComponent<Contacts>();
    };
    for (CircleCollider2D* c : circles)
        listen(*c);
    Destroy(circles[1]->gameObject());  // the last takes its place
    Frames(1);
    CircleCollider2D& late = Circle("late", {0, 0}, 0.5f);
    Contacts& lateContacts = listen(late);
    Frames(1);
    Destroy(circles[4]->gameObject());  // the one that moved
    Destroy(circles[0]->gameObject());
    Frames(1);
    listen(Circle("far", {50, 50}, 0.5f));  // a new listener: the world looks again for all
    Frames(1);
    EXPECT_EQ(scene->physics().colliderCount(), 5u);
    EXPECT_EQ(lateContacts.events,
              (std::vector<std::string>{"enter probe", "stay probe", "stay probe"}));
    for (int i : {2, 3}) {
        const auto& events =
            circles[static_cast<std::size_t>(i)]->gameObject().GetComponent<Contacts>()->events;
        EXPECT_EQ(events.back(), "stay probe") << i;
    }
}

TEST_P(PhysicsTest, TwoCollidersOnOneObjectBothFollowIt) {
    CircleCollider2D& first = Circle("pair", {0, 0}, 0.5f);
    auto& second = first.gameObject().AddComponent<CircleCollider2D>();
    second.SetOffset({0.0f, 0.5f});
    CircleCollider2D& probe = Circle("probe", {10, 0}, 0.2f);
    first.transform().SetPosition({10, 0, 0});
    EXPECT_EQ(Query(probe), 2);
    EXPECT_EQ(Query(first), 2);  // the probe and its sibling
    Destroy(second.gameObject());
    Frames(1);
    EXPECT_EQ(scene->physics().colliderCount(), 1u);
}

TEST_P(PhysicsTest, BrokenPositionsAreFoundByNobodyAndBreakNothing) {
    CircleCollider2D& self = Circle("self", {0, 0}, 1.0f);
    CircleCollider2D& lost = Circle("lost", {0.5f, 0}, 1.0f);
    lost.transform().SetPosition({std::nanf(""), 0, 0});
    EXPECT_EQ(Query(self), 0);
    lost.transform().SetPosition({1e30f, 0, 0});
    EXPECT_EQ(Query(self), 0);
    EXPECT_EQ(Query(lost), 0);
    lost.transform().SetPosition({0.5f, 0, 0});  // back in the arena: found again
    EXPECT_EQ(Query(self), 1);
}

// A frame's moves reach the grid in one sync, many at once: a cell lists its circles in the order
// they came into it, as if each move had been synced on its own.
TEST_P(PhysicsTest, ManyMovesInOneSyncKeepTheOrderTheyCameIn) {
    if (GetParam() == PhysicsWorld::Broadphase::Tree) GTEST_SKIP() << "the tree has its own order";
    constexpr int kCircles = 100;
    std::vector<CircleCollider2D*> circles;
    for (int k = 0; k < kCircles; ++k) {
        const std::string name = std::to_string(k);
        circles.push_back(
            &Circle(name.c_str(), {0.5f + 0.025f * static_cast<float>(k), 0.5f}, 0.1f));
    }
    CircleCollider2D& probe = Circle("probe", {4, 0.5f}, 5.0f);
    std::array<Collider2D*, kCircles> found{};
    ASSERT_EQ(Physics2D::OverlapCollider(probe, ContactFilter2D::NoFilter(), found), kCircles);
    // In a scrambled order: two of three into the next cell, the others within their own.
    std::vector<std::string> stayed, came;
    for (int k = 0; k < kCircles; ++k) {
        const int i = (k * 37) % kCircles;
        Transform& t = circles[static_cast<std::size_t>(i)]->transform();
        const bool leaves = i % 3 != 0;
        t.SetPosition(t.position() + glm::vec3(leaves ? 4.0f : 0.01f, 0.0f, 0.0f));
        if (leaves) came.push_back(std::to_string(i));
    }
    for (int i = 0; i < kCircles; i += 3)
        stayed.push_back(std::to_string(i));
    ASSERT_EQ(Physics2D::OverlapCollider(probe, ContactFilter2D::NoFilter(), found), kCircles);
    std::vector<std::string> names, expected = stayed;
    for (Collider2D* c : found)
        names.push_back(c->gameObject().name);
    expected.insert(expected.end(), came.begin(), came.end());
    EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Broadphases, PhysicsTest,
                         ::testing::Values(PhysicsWorld::Broadphase::Grid,
                                           PhysicsWorld::Broadphase::Tree),
                         [](const auto& p) {
                             return p.param == PhysicsWorld::Broadphase::Grid ? "Grid" : "Tree";
                         });

}  // namespace
