// The world's queries against a brute-force scan of every collider's shape, in a scene of
// randomly posed colliders (rotated, scaled, parented, on several layers, some triggers);
// then the same after moving things without a frame in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PhysicsSceneFixture.h"
#include "PhysicsTestSupport.h"
#include "platform/physics/ShapeCasts.h"

using namespace platform;
using namespace physicstest;

namespace {

constexpr int kLayers[] = {0, 8, 9, 10, 12};

class WorldQueryTest : public PhysicsSceneTest {
protected:
    void Populate(unsigned seed, int count) {
        Random rng(seed);
        for (int g = 0; g < count / 10; ++g) {
            // Groups under a turned parent, as level pieces are; parents scale uniformly so
            // the leaves' own stretch stays a box.
            Node* group = scene.CreateNode("Group");
            group->SetLocalPosition({rng.Range(-2, 2), rng.Range(-1, 1), rng.Range(0, 200)});
            group->SetLocalRotation(rng.Rotation());
            float s = rng.Range(0.5f, 1.5f);
            group->SetLocalScale({s, s, s});
            groups.push_back(group);
            for (int i = 0; i < 10; ++i) {
                Node* n = MakeNode("C", rng.InBox(4.0f), kLayers[rng.Int(0, 4)], group);
                n->SetLocalRotation(rng.Rotation());
                n->SetLocalScale({rng.Range(0.3f, 2), rng.Range(0.3f, 2), rng.Range(-2, -0.3f)});
                Collider* c;
                switch (rng.Int(0, 2)) {
                    case 0:
                        c = AddBox(n, {rng.Range(0.1f, 2), rng.Range(0.1f, 2), rng.Range(0.1f, 2)});
                        break;
                    case 1: {
                        auto* sphere = n->AddComponent<SphereCollider>();
                        sphere->SetRadius(rng.Range(0.1f, 1));
                        c = sphere;
                        break;
                    }
                    default: {
                        auto* capsule = n->AddComponent<CapsuleCollider>();
                        capsule->SetDirection(rng.Int(0, 2));
                        capsule->SetRadius(rng.Range(0.1f, 0.6f));
                        capsule->SetHeight(rng.Range(0.2f, 3));
                        c = capsule;
                    }
                }
                c->isTrigger = rng.Int(0, 3) == 0;
                all.push_back(c);
            }
        }
        // A long road and a water volume under everything, as a level has.
        Node* road = MakeNode("Road", {0, -5, 100}, static_cast<int>(LayerType::Ground));
        all.push_back(AddBox(road, {8, 1, 220}));
        Node* water = MakeNode("Water", {0, -8, 100}, 0);
        all.push_back(AddBox(water, {100, 2, 400}, true));
    }

    bool Accepted(const Collider* c, LayerMask mask, QueryTriggerInteraction q) const {
        return c->InPhysics() && !c->IsDestroyed() && mask.Contains(c->Layer()) &&
               !(q == QueryTriggerInteraction::Ignore && c->isTrigger);
    }

    // Nearest hit over every collider, one by one.
    bool BruteRay(glm::vec3 o, glm::vec3 d, float len, LayerMask m, QueryTriggerInteraction q,
                  CastHit& best, Collider*& which) const {
        bool found = false;
        for (Collider* c : all) {
            CastHit h;
            if (Accepted(c, m, q) && RayCastShape(c->Shape(), o, d, len, h) &&
                (!found || h.distance < best.distance)) {
                best = h;
                which = c;
                found = true;
            }
        }
        return found;
    }
    bool BruteBoxCast(const WorldShape& caster, glm::vec3 d, float len, LayerMask m,
                      QueryTriggerInteraction q, CastHit& best, Collider*& which) const {
        bool found = false;
        for (Collider* c : all) {
            CastHit h;
            if (Accepted(c, m, q) && BoxCastShape(caster, d, len, c->Shape(), h) &&
                (!found || h.distance < best.distance)) {
                best = h;
                which = c;
                found = true;
            }
        }
        return found;
    }
    std::set<Collider*> BruteOverlap(const WorldShape& shape, LayerMask m,
                                     QueryTriggerInteraction q) const {
        std::set<Collider*> out;
        for (Collider* c : all) {
            if (Accepted(c, m, q) && Overlap(shape, c->Shape()))
                out.insert(c);
        }
        return out;
    }

    LayerMask RandomMask(Random& rng) {
        LayerMask m;
        for (int layer : kLayers) {
            if (rng.Int(0, 2) != 0)
                m = m | LayerMask::Of(layer);
        }
        return m;
    }

    // Rounding between the world's cast (given a scaled direction) and the brute force grows
    // with the distance, most at grazing hits.
    static float Tolerance(float distance) { return 1e-4f + 1e-5f * distance; }

    // Every query kind, many times, against the brute force; returns how many found something.
    int CompareQueries(unsigned seed) {
        Random rng(seed);
        int found = 0;
        for (int i = 0; i < 300; ++i) {
            glm::vec3 o(rng.Range(-6, 6), rng.Range(-6, 6), rng.Range(-10, 210));
            glm::vec3 d = rng.Direction();
            float len = rng.Range(1, 40);
            LayerMask mask = RandomMask(rng);
            auto q =
                rng.Int(0, 1) ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;

            RaycastHit hit;
            CastHit ref;
            Collider* refCollider = nullptr;
            bool got = World().Raycast(o, d * 3.0f, len, hit, mask, q);
            bool want = BruteRay(o, d, len, mask, q, ref, refCollider);
            EXPECT_EQ(got, want) << "ray " << i;
            if (got && want) {
                ++found;
                EXPECT_EQ(hit.collider, refCollider) << "ray " << i;
                EXPECT_NEAR(hit.distance, ref.distance, Tolerance(ref.distance)) << "ray " << i;
            }

            const glm::vec3 castHalf(rng.Range(0.05f, 1), rng.Range(0.05f, 1), rng.Range(0.05f, 1));
            const glm::quat turn = rng.Rotation();
            const WorldShape caster = WorldShape::Box(o, turn, castHalf);
            got = World().BoxCast(o, castHalf, turn, d * 0.5f, hit, len, mask, q);
            want = BruteBoxCast(caster, d, len, mask, q, ref, refCollider);
            EXPECT_EQ(got, want) << "box cast " << i;
            if (got && want) {
                ++found;
                EXPECT_NEAR(hit.distance, ref.distance, Tolerance(ref.distance))
                    << "box cast " << i;
                // Several colliders may overlap the box at its start; any of them is right.
                if (ref.distance > 0.0f) {
                    EXPECT_EQ(hit.collider, refCollider) << "box cast " << i;
                }
            }

            glm::vec3 half(rng.Range(0.2f, 4), rng.Range(0.2f, 4), rng.Range(0.2f, 4));
            glm::quat orient = rng.Rotation();
            std::set<Collider*> wantSet = BruteOverlap(WorldShape::Box(o, orient, half), mask, q);
            Collider* buffer[64];
            int n = World().OverlapBox(o, half, orient, buffer, 64, mask, q);
            EXPECT_EQ(std::set<Collider*>(buffer, buffer + n), wantSet) << "overlap box " << i;
            EXPECT_EQ(static_cast<std::size_t>(n), wantSet.size())
                << "overlap box " << i << " repeated a collider";
            found += n > 0;

            float radius = rng.Range(0.2f, 4);
            wantSet = BruteOverlap(WorldShape::Sphere(o, radius), mask, q);
            n = World().OverlapSphere(o, radius, buffer, 64, mask, q);
            EXPECT_EQ(std::set<Collider*>(buffer, buffer + n), wantSet) << "overlap sphere " << i;
        }
        return found;
    }

    std::vector<Node*> groups;
    std::vector<Collider*> all;
};

TEST_F(WorldQueryTest, QueriesMatchBruteForce) {
    Populate(11u, 400);
    EXPECT_GT(CompareQueries(21u), 300);
}

TEST_F(WorldQueryTest, MovedCollidersAreSeenWithoutAFrame) {
    Populate(12u, 300);
    CompareQueries(22u);
    Random rng(99u);
    // Move leaves, turn whole groups, change layers: no frame runs in between.
    for (Collider* c : all) {
        if (rng.Int(0, 2) == 0)
            c->GetNode().SetLocalPosition(rng.InBox(5.0f));
        if (rng.Int(0, 4) == 0)
            c->GetNode().SetLayer(kLayers[rng.Int(0, 4)]);
    }
    for (Node* g : groups) {
        if (rng.Int(0, 1))
            g->SetLocalRotation(rng.Rotation());
        if (rng.Int(0, 3) == 0)
            g->SetLocalPosition({0, 0, rng.Range(0, 200)});
    }
    EXPECT_GT(CompareQueries(23u), 200);
    // Disabled and destroyed colliders drop out at once.
    for (std::size_t i = 0; i < all.size(); i += 3)
        all[i]->SetEnabled(false);
    for (std::size_t i = 1; i < all.size(); i += 7)
        scene.Destroy(&all[i]->GetNode());
    CompareQueries(24u);
}

// Only the colliders on nodes that moved since the last query are rebuilt: moves of a leaf
// twice before a read, of a parent after its leaf was read, of nodes whose colliders left and
// came back, and of nodes freed while their move was still unread, round after round.
TEST_F(WorldQueryTest, MovesBetweenQueriesAreSeenRoundAfterRound) {
    Populate(13u, 200);
    // A node carrying two colliders stays watched while one of them is switched off.
    Node* pair = MakeNode("Pair", {0, 0, 50}, 8);
    all.push_back(AddBox(pair, {1, 1, 1}));
    all.push_back(AddBox(pair, {2, 0.5f, 0.5f}, true));
    Random rng(77u);
    for (int round = 0; round < 6; ++round) {
        CompareQueries(30u + static_cast<unsigned>(round));
        for (Collider* c : all) {
            Node& n = c->GetNode();
            if (rng.Int(0, 3) == 0) {
                n.SetLocalPosition(n.LocalPosition() + rng.InBox(1.0f));
                if (rng.Int(0, 1) == 0)
                    n.SetLocalRotation(rng.Rotation());
            }
            if (rng.Int(0, 9) == 0)
                c->SetEnabled(!c->Enabled());
        }
        // A leaf read, then its parent moved: the leaf turns dirty again under it.
        for (Node* g : groups) {
            if (rng.Int(0, 2) != 0)
                continue;
            if (g->ChildCount() > 0)
                (void)g->Child(0)->Position();
            g->SetLocalPosition(g->LocalPosition() + glm::vec3(0, 0, rng.Range(-3, 3)));
        }
        pair->SetLocalPosition({rng.Range(-2, 2), 0, rng.Range(0, 200)});
        // Freed at once while its move has not been picked up yet.
        Node* doomed = groups.back()->ChildCount() > 0 ? groups.back()->Child(0) : nullptr;
        if (doomed) {
            doomed->SetLocalPosition({1, 2, 3});
            std::erase_if(all, [doomed](Collider* c) { return &c->GetNode() == doomed; });
            scene.DestroyImmediate(doomed);
        }
    }
    EXPECT_GT(CompareQueries(40u), 100);
}

TEST_F(WorldQueryTest, OverlapNeverWritesPastCapacity) {
    // Twenty boxes stacked on the same spot.
    std::set<Collider*> placed;
    for (int i = 0; i < 20; ++i)
        placed.insert(Box("S", {0, 0, static_cast<float>(i) * 0.01f}, {1, 1, 1}));
    Collider* sentinel = reinterpret_cast<Collider*>(0x1);
    for (int capacity : {0, 1, 5, 19, 20, 25}) {
        Collider* buffer[32];
        std::fill(std::begin(buffer), std::end(buffer), sentinel);
        int n = World().OverlapBox({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), buffer, capacity);
        EXPECT_EQ(n, std::min(capacity, 20)) << "capacity " << capacity;
        std::set<Collider*> written(buffer, buffer + n);
        EXPECT_EQ(written.size(), static_cast<std::size_t>(n)) << "capacity " << capacity;
        for (Collider* c : written)
            EXPECT_TRUE(placed.count(c)) << "capacity " << capacity;
        for (int k = n; k < 32; ++k)
            EXPECT_EQ(buffer[k], sentinel) << "capacity " << capacity << ", slot " << k;
        n = World().OverlapSphere({0, 0, 0}, 0.5f, buffer, capacity);
        EXPECT_EQ(n, std::min(capacity, 20));
    }
    EXPECT_THROW(World().OverlapBox({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), nullptr, 4),
                 std::invalid_argument);
}

TEST_F(WorldQueryTest, DegenerateCastsFindNothing) {
    Box("A", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_FALSE(World().Raycast({0, 5, 0}, {0, 0, 0}, 10.0f, hit));
    EXPECT_FALSE(World().Raycast({0, 5, 0}, {0, -1, 0}, -1.0f, hit));
    EXPECT_FALSE(World().BoxCast({0, 5, 0}, {0.1f, 0.1f, 0.1f}, glm::quat(1, 0, 0, 0), {0, 0, 0},
                                 hit, 10.0f));
    // An unbounded cast still finds what is there.
    EXPECT_TRUE(World().Raycast({0, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

TEST_F(WorldQueryTest, ClosestPointOfACollider) {
    BoxCollider* box = Box("A", {0, 0, 10}, {2, 2, 2});
    box->GetNode().SetLocalEulerAngles({0, 45, 0});
    const glm::vec3 inside(0.2f, 0.3f, 10.1f);
    EXPECT_EQ(World().ClosestPoint(*box, inside), inside);
    glm::vec3 q = World().ClosestPoint(*box, {0, 5, 10});
    EXPECT_NEAR(q.y, 1.0f, 1e-5f);
    // Along the turned box's diagonal the nearest point is its edge, sqrt(2) out.
    q = World().ClosestPoint(*box, {5, 0, 10});
    EXPECT_NEAR(q.x, std::sqrt(2.0f), 1e-5f);
    box->SetEnabled(false);
    EXPECT_NEAR(World().ClosestPoint(*box, {5, 0, 10}).x, std::sqrt(2.0f), 1e-5f);
}

}  // namespace
