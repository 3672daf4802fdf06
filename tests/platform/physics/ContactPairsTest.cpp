// The touching pairs a contact pass keeps against every pair checked one by one, round after
// round, in a scene whose colliders move a little, jump far, turn, stand still while marked
// moved, change shape, layer and trigger flag, switch off and on, come and go, while the layer
// matrix changes under them: whatever the pass keeps from one step to the next must never hide
// a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsSceneFixture.h"
#include "PhysicsTestSupport.h"

using namespace platform;
using namespace physicstest;

namespace {

constexpr int kPairLayers[] = {0, 8, 9, 10, static_cast<int>(LayerType::Ground)};

class ContactPairsTest : public PhysicsSceneTest {
protected:
    Collider* AddRandom(Random& rng, Node* parent, float z) {
        Node* n = MakeNode("C", {rng.Range(-3, 3), rng.Range(-1, 1), z}, kPairLayers[rng.Int(0, 4)],
                           parent);
        n->SetLocalRotation(rng.Rotation());
        Collider* c;
        switch (rng.Int(0, 2)) {
            case 0: {
                const glm::vec3 size{rng.Range(0.2f, 2), rng.Range(0.2f, 2), rng.Range(0.2f, 6)};
                c = AddBox(n, size);
                break;
            }
            case 1: {
                auto* sphere = n->AddComponent<SphereCollider>();
                sphere->SetRadius(rng.Range(0.2f, 1));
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
        c->isTrigger = rng.Int(0, 2) == 0;
        all.push_back(c);
        return c;
    }

    // Every pair that should be touching, checked against the world's pairs both ways.
    int CheckPairs(int round) {
        int touching = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                Collider* a = all[i];
                Collider* b = all[j];
                const bool live =
                    a->InPhysics() && b->InPhysics() && !a->IsDestroyed() && !b->IsDestroyed();
                const bool want = live && (a->isTrigger || b->isTrigger) &&
                                  a->node() != b->node() &&
                                  World().LayersCollide(a->Layer(), b->Layer()) &&
                                  Overlap(a->Shape(), b->Shape());
                touching += want;
                if (World().Touching(*a, *b) != want) {
                    ADD_FAILURE() << "round " << round << ": pair " << i << "-" << j
                                  << (want ? " touches but is not kept" : " is kept but apart");
                    return touching;
                }
            }
        }
        EXPECT_EQ(World().ContactCount(), static_cast<std::size_t>(touching)) << "round " << round;
        return touching;
    }

    std::vector<Collider*> all;
    std::vector<Node*> groups;
};

TEST_F(ContactPairsTest, KeptPairsMatchEveryPairRoundAfterRound) {
    Random rng(5u);
    World().SetLayerCollision(8, 9, false);
    World().SetLayerCollision(static_cast<int>(LayerType::Ground), 0, false);
    World().SetLayerCollision(static_cast<int>(LayerType::Ground), 8, false);
    for (int g = 0; g < 8; ++g) {
        Node* group = scene.CreateNode("Group");
        group->SetLocalPosition({0, 0, rng.Range(0, 40)});
        groups.push_back(group);
        for (int i = 0; i < 8; ++i)
            AddRandom(rng, group, rng.Range(-4, 4));
    }
    for (int i = 0; i < 60; ++i)
        AddRandom(rng, nullptr, rng.Range(0, 40));
    // A volume along the whole track.
    Node* water = MakeNode("Water", {0, -1, 20}, 0);
    all.push_back(AddBox(water, {10, 1, 60}, true));

    const int ground = static_cast<int>(LayerType::Ground);
    int touched = 0;
    for (int round = 0; round < 40; ++round) {
        // The matrix changes too: a layer that comes to touch nothing, then touches again.
        if (round == 20) {
            for (int layer : kPairLayers)
                World().SetLayerCollision(ground, layer, false);
        } else if (round == 30) {
            World().SetLayerCollision(ground, 9, true);
        }
        scene.Frame();
        touched += CheckPairs(round);
        if (HasFailure())
            return;
        for (Collider* c : all) {
            Node& n = c->GetNode();
            switch (rng.Int(0, 11)) {
                case 0:
                case 1:
                    n.SetLocalPosition(n.LocalPosition() + rng.InBox(0.4f));
                    break;
                case 2:
                    n.SetLocalPosition({rng.Range(-3, 3), 0, rng.Range(-5, 45)});
                    break;
                case 3:
                    n.SetLocalRotation(rng.Rotation());
                    break;
                case 4:
                    // Marked moved, standing where it stood.
                    n.SetLocalPosition(n.LocalPosition());
                    break;
                case 5:
                    // Moved and back before anyone looks.
                    n.SetLocalPosition(n.LocalPosition() + glm::vec3(0, 0, 3));
                    n.SetLocalPosition(n.LocalPosition() - glm::vec3(0, 0, 3));
                    break;
                case 6:
                    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                        // A new shape in place: nothing about the node moves.
                        box->SetSize(box->Size() * rng.Range(0.5f, 1.8f));
                        n.SetLocalPosition(n.LocalPosition());
                    }
                    break;
                case 7:
                    c->isTrigger = !c->isTrigger;
                    break;
                case 8:
                    n.SetLayer(kPairLayers[rng.Int(0, 4)]);
                    break;
                case 9:
                    c->SetEnabled(!c->Enabled());
                    break;
                default:
                    break;
            }
        }
        for (Node* g : groups) {
            if (rng.Int(0, 3) == 0)
                g->SetLocalPosition(g->LocalPosition() + glm::vec3(0, 0, rng.Range(-2, 2)));
        }
        if (round % 5 == 4) {
            // Some leave for good, others arrive.
            for (int k = 0; k < 3; ++k) {
                const std::size_t victim =
                    static_cast<std::size_t>(rng.Int(0, static_cast<int>(all.size()) - 2));
                Node* doomed = &all[victim]->GetNode();
                std::erase_if(all, [doomed](Collider* c) { return c->node() == doomed; });
                if (round % 10 == 4)
                    scene.DestroyImmediate(doomed);
                else
                    scene.Destroy(doomed);
            }
            for (int k = 0; k < 4; ++k)
                AddRandom(rng, nullptr, rng.Range(0, 40));
        }
    }
    EXPECT_GT(touched, 400) << "the scene should keep pairs touching";
}

}  // namespace
