// Colliders on nodes: world shapes under transforms, registration with the scene's physics
// over the component lifecycle, copies and authored fields.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsSceneFixture.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"

using namespace platform;
using namespace physicstest;

namespace {

// The defaults are the identity, so an empty {} in a case table means a node left unposed. The
// tables fill the fields by position, so their order matters.
struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
};

class ColliderTest : public PhysicsSceneTest {
protected:
    // A child under a parent, both posed.
    Node* Posed(const Pose& parent, const Pose& child) {
        // Hands back the child only. The tests reach the parent through it and destroy that, so
        // one call clears up the pair.
        Node* p = scene.CreateNode("Parent");
        p->SetLocalPosition(parent.position);
        p->SetLocalEulerAngles(parent.euler);
        p->SetLocalScale(parent.scale);
        Node* c = scene.CreateNode("Child", p);
        c->SetLocalPosition(child.position);
        c->SetLocalEulerAngles(child.euler);
        c->SetLocalScale(child.scale);
        return c;
    }
};

// Two routes to the same eight points are compared: the local corners sent through the node's
// transform, and the corners rebuilt from the world shape.
TEST_F(ColliderTest, BoxCornersAreTheTransformedLocalCorners) {
    struct Case {
        const char* name;
        Pose parent, child;
        glm::vec3 center, size;
    };
    // No case turns a child under an unevenly scaled parent: that would shear the box, and a box
    // with three perpendicular half sizes could not match the corners.
    const Case cases[] = {
        {"identity", {}, {}, {0, 0, 0}, {1, 2, 3}},
        {"rotated and stretched",
         {},
         {{1, 2, 3}, {0, 30, 0}, {2, 0.5f, 1}},
         {0.5f, 0, -1},
         {1, 1, 1}},
        {"under a turned, scaled parent",
         {{0, 1, 5}, {45, 20, 0}, {1.5f, 1.5f, 1.5f}},
         {{1, 0, 0}, {10, 0, 70}, {1, 3, 0.2f}},
         {0, 0.25f, 0},
         {2, 1, 1}},
        {"mirrored", {}, {{0, 0, 2}, {0, 0, 15}, {-1, 2, 1}}, {0.3f, 0, 0}, {1, 1, 2}},
        {"parent stretched, child only moved",
         {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}},
         {{1, 0, 0}, {0, 0, 0}, {1, 1, 3}},
         {0, 0, 0},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        Node* n = Posed(c.parent, c.child);
        auto* box = AddBox(n, c.size);
        box->SetCenter(c.center);
        WorldShape s = box->Shape();
        // Stops the test on a wrong type, because the corner loop below reads the shape as a box.
        ASSERT_EQ(s.type, ShapeType::Box) << c.name;
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of the index choose the sides on x, y and z: corner 5 is (1, -1, 1),
            // which for the identity case's size (1, 2, 3) is the point (0.5, -1, 1.5).
            glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            glm::vec3 expected = n->TransformPoint(c.center + sign * c.size * 0.5f);
            float nearest = 1e30f;
            // Takes the closest of all eight shape corners instead of the one with the same index,
            // since a mirrored box may list its corners in another order.
            for (int k = 0; k < 8; ++k) {
                glm::vec3 q(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
                glm::vec3 shapeCorner = s.FromBoxLocal(q * s.half);
                nearest = std::fmin(nearest, glm::length(shapeCorner - expected));
            }
            EXPECT_LT(nearest, 1e-4f) << c.name << ", corner " << corner;
        }
        scene.DestroyImmediate(n->Parent());
    }
}

// The factor is the largest absolute scale over the three axes, parent times child: 2 * 1.5 gives
// 3, and -3 also gives 3. It may be below one, as in the last case.
TEST_F(ColliderTest, SphereRadiusScalesWithTheLargestScale) {
    struct Case {
        glm::vec3 parentScale, childScale;
        float factor;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, 1},
        {{1, 1, 1}, {2, 0.5f, 1}, 2},
        {{1, 1, 1}, {-3, 1, 1}, 3},
        {{2, 2, 2}, {1.5f, 1, 1}, 3},
        {{1, 1, 1}, {0.25f, 0.25f, 0.5f}, 0.5f},
    };
    for (const Case& c : cases) {
        // The parent scales are uniform here, so the child's turn adds no shear and the factor can
        // be read straight from the table.
        Node* n =
            Posed({{0, 0, 0}, {0, 0, 0}, c.parentScale}, {{1, 2, 3}, {0, 40, 0}, c.childScale});
        auto* sphere = n->AddComponent<SphereCollider>();
        sphere->SetRadius(0.75f);
        sphere->SetCenter({0, 1, 0});
        WorldShape s = sphere->Shape();
        EXPECT_NEAR(s.radius, 0.75f * c.factor, 1e-5f);
        // Unlike the radius, the centre follows the scale of each axis: with 0.5 on y the offset
        // of 1 becomes 0.5.
        EXPECT_LT(glm::length(s.center - n->TransformPoint({0, 1, 0})), 1e-5f);
        scene.DestroyImmediate(n->Parent());
    }
}

// The scale along the axis stretches the height, and the larger of the other two scales the
// radius. Half the segment is half the world height less the world radius, never below zero.
// Fourth case: height 4 and radius 0.5 * 3 = 1.5 leave 2 - 1.5 = 0.5.
TEST_F(ColliderTest, CapsuleRunsAlongItsDirectionAxis) {
    struct Case {
        int direction;
        glm::vec3 scale;
        float radius, height;
        glm::vec3 axis;     // world axis of the segment (the node is unrotated)
        float halfSegment;  // half the segment's length in the world
        float worldRadius;
    };
    const Case cases[] = {
        {1, {1, 1, 1}, 0.5f, 2.0f, {0, 1, 0}, 0.5f, 0.5f},
        {0, {1, 1, 1}, 0.5f, 3.0f, {1, 0, 0}, 1.0f, 0.5f},
        {2, {1, 1, 2}, 0.5f, 2.0f, {0, 0, 1}, 1.5f, 0.5f},
        {1, {3, 1, 1}, 0.5f, 4.0f, {0, 1, 0}, 0.5f, 1.5f},
        // Too short for its radius: a sphere.
        {1, {1, 1, 1}, 1.0f, 1.0f, {0, 1, 0}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Node* n = MakeNode("Capsule", {2, 0, 7});
        n->SetLocalScale(c.scale);
        auto* capsule = n->AddComponent<CapsuleCollider>();
        capsule->SetDirection(c.direction);
        capsule->SetRadius(c.radius);
        capsule->SetHeight(c.height);
        WorldShape s = capsule->Shape();
        EXPECT_NEAR(s.radius, c.worldRadius, 1e-5f);
        // p0 and p1 are the ends of the inner segment, so the round caps are not part of this
        // length.
        glm::vec3 half = (s.p1 - s.p0) * 0.5f;
        EXPECT_NEAR(glm::length(half), c.halfSegment, 1e-5f) << "direction " << c.direction;
        // A capsule shrunk to a sphere has a zero segment, which cannot be normalized.
        if (c.halfSegment > 0) {
            // Either end may come first, so only the line is compared, not its sign.
            EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(half), c.axis)), 1.0f, 1e-5f);
        }
        EXPECT_LT(glm::length(s.center - glm::vec3(2, 0, 7)), 1e-5f);
        scene.DestroyImmediate(n);
    }
    auto* capsule = MakeNode("Bad", {})->AddComponent<CapsuleCollider>();
    // A refused direction must leave the old value in place, here the default of 1.
    EXPECT_THROW(capsule->SetDirection(3), std::invalid_argument);
    EXPECT_EQ(capsule->Direction(), 1);
}

TEST_F(ColliderTest, RegisteredOnlyWhileEnabledOnAnActiveNode) {
    BoxCollider* box = Box("A", {0, 0, 0}, {1, 1, 1});
    Node& n = box->GetNode();
    // Asks the world afresh at each call, with a ray straight down onto the box, so lookup and
    // registration are checked separately.
    auto hits = [&] { return World().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f); };
    EXPECT_TRUE(box->InPhysics());
    EXPECT_TRUE(hits());
    box->SetEnabled(false);
    EXPECT_FALSE(box->InPhysics());
    EXPECT_FALSE(hits());
    // Enabled again first, so that the next checks depend on the node's active state alone.
    box->SetEnabled(true);
    n.SetActive(false);
    EXPECT_FALSE(box->InPhysics());
    EXPECT_FALSE(hits());
    n.SetActive(true);
    EXPECT_TRUE(hits());
    // Switching off and on twice must not leave a second registration behind.
    EXPECT_EQ(World().ColliderCount(), 1u);
    // A destroyed node's collider stops being seen at once, and leaves at the end of the frame.
    scene.Destroy(&n);
    EXPECT_FALSE(hits());
    Frame();
    EXPECT_EQ(World().ColliderCount(), 0u);

    // A node outside any scene has no physics.
    auto detached = Node::Create("Template");
    auto* loose = detached->AddComponent<BoxCollider>();
    EXPECT_FALSE(loose->InPhysics());
    EXPECT_EQ(loose->Layer(), 0);
}

// The template stays outside the scene, so two copies make two registered colliders, not three.
TEST_F(ColliderTest, CopiesCarryTheFieldsAndRegisterOnTheirOwn) {
    auto templ = Node::Create("Gate");
    templ->SetLayer(static_cast<int>(LayerType::InteractiveItems));
    auto* box = templ->AddComponent<BoxCollider>();
    box->SetSize({4, 2, 0.5f});
    box->SetCenter({0, 1, 0});
    box->isTrigger = true;

    Node* a = scene.Instantiate(*templ);
    Node* b = scene.Instantiate(*templ);
    // Moved after it was registered; the ray below has to find it at the new place.
    b->SetLocalPosition({0, 0, 10});
    EXPECT_EQ(World().ColliderCount(), 2u);
    auto* ca = a->GetComponent<BoxCollider>();
    EXPECT_EQ(ca->Size(), glm::vec3(4, 2, 0.5f));
    EXPECT_EQ(ca->Center(), glm::vec3(0, 1, 0));
    EXPECT_TRUE(ca->isTrigger);
    EXPECT_EQ(ca->Layer(), static_cast<int>(LayerType::InteractiveItems));

    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 1, 20}, {0, 0, -1}, 100.0f, hit));
    EXPECT_EQ(hit.collider, b->GetComponent<BoxCollider>());
    // The box is 0.5 deep around z 10, so its near face is at 10.25 and 20 - 10.25 = 9.75. The
    // other copy lies behind it at z 0.
    EXPECT_FLOAT_EQ(hit.distance, 9.75f);
    // Both copies are triggers, so ignoring triggers leaves nothing to hit.
    EXPECT_FALSE(World().Raycast({0, 1, 20}, {0, 0, -1}, 100.0f, hit, LayerMask::All(),
                                 QueryTriggerInteraction::Ignore));
}

// Writes authored values by field name, as the prefab reader does.
class FieldWriter : public NullFieldVisitor {
public:
    // Each overload writes through the reference it is given, without calling a setter, and leaves
    // names it does not know untouched.
    void Field(std::string_view name, bool& v) override {
        if (name == "isTrigger")
            v = true;
    }
    void Field(std::string_view name, glm::vec3& v) override {
        if (name == "size")
            v = {1, 6, 1};
        if (name == "center")
            v = {0, 1, 0};
    }
    void Field(std::string_view name, float& v) override {
        if (name == "radius")
            v = 2.0f;
        if (name == "height")
            v = 7.0f;
    }
    void Field(std::string_view name, int& v) override {
        if (name == "direction")
            v = 2;
    }
};

// The colliders are already registered when their fields are written, so the rays show whether the
// world follows such a write.
TEST_F(ColliderTest, AuthoredFieldsReachTheLiveShape) {
    BoxCollider* box = Box("Pillar", {0, 0, 0}, {1, 1, 1});
    FieldWriter writer;
    box->Reflect(writer);
    EXPECT_TRUE(box->isTrigger);
    RaycastHit hit;
    // size y 6 around centre y 1: the top is at 4.
    ASSERT_TRUE(World().Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_FLOAT_EQ(hit.point.y, 4.0f);

    auto* capsule = MakeNode("Log", {0, 0, 50})->AddComponent<CapsuleCollider>();
    capsule->Reflect(writer);
    EXPECT_EQ(capsule->Direction(), 2);
    EXPECT_FLOAT_EQ(capsule->Radius(), 2.0f);
    EXPECT_FLOAT_EQ(capsule->Height(), 7.0f);
    // The ray runs at y 1 because the centre was written too. The capsule reaches half its height,
    // 3.5, towards the ray from z 50.
    ASSERT_TRUE(World().Raycast({0, 1, 40}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 10.0f - 3.5f, 1e-4f);

    auto* sphere = MakeNode("Ball", {0, 0, 100})->AddComponent<SphereCollider>();
    sphere->Reflect(writer);
    ASSERT_TRUE(World().Raycast({0, 1, 90}, {0, 0, 1}, 20.0f, hit));
    // Radius 2 around z 100 puts the near side at 98, 8 away from z 90.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
}

// The node never moves here, so a changed hit can only come from the setters: the top goes from
// 0.5 to 2, then the box slides to x 4.5 to 5.5, clear of the ray.
TEST_F(ColliderTest, ShapeSettersUpdateARegisteredCollider) {
    BoxCollider* box = Box("A", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    box->SetSize({1, 4, 1});
    ASSERT_TRUE(World().Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_FLOAT_EQ(hit.distance, 8.0f);
    box->SetCenter({5, 0, 0});
    EXPECT_FALSE(World().Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
}

TEST_F(ColliderTest, PrefabsAuthorColliders) {
    ComponentRegistry registry;
    // The JSON below names its components by type, so the types are registered before anything is
    // built.
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    PrefabLoader loader(registry, nullptr);
    const nlohmann::json gate = nlohmann::json::parse(R"({
        "name": "Gate", "layer": "InteractiveItems", "position": [0, 0, 10],
        "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 0.5], "isTrigger": true}],
        "children": [
            {"name": "Ball", "position": [0, 0, 5],
             "components": [{"type": "SphereCollider", "radius": 0.25}]},
            {"name": "Log", "position": [0, 0, 20],
             "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 6, "direction": 0}]}
        ]
    })");
    Node* root = scene.Add(loader.Build(gate, "Prefabs/Test/Gate.json"));
    auto* box = root->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->Size(), glm::vec3(4, 2, 0.5f));
    // The gate, the ball and the log: colliders on child nodes register along with the root's.
    EXPECT_EQ(World().ColliderCount(), 3u);
    RaycastHit hit;
    // The capsule lies across the track at z 30, from x -3 to 3.
    ASSERT_TRUE(World().Raycast({2.9f, 0, 40}, {0, 0, -1}, 20.0f, hit));
    EXPECT_EQ(hit.collider, root->Find("Log")->GetComponent<CapsuleCollider>());
    // The straight part ends at x 2.5, as 3 less the radius 0.5, so a ray at x 2.9 meets the round
    // cap 0.4 past it. The surface there is sqrt(0.25 - 0.16) = 0.3 in front of the axis, giving
    // 9.7.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(0.5f * 0.5f - 0.4f * 0.4f), 1e-4f);
    // The ball sits at z 15 with radius 0.25, in front of the gate.
    ASSERT_TRUE(World().Raycast({0, 0, 17}, {0, 0, -1}, 20.0f, hit));
    // The near side of the ball is at 15.25, and 17 - 15.25 = 1.75.
    EXPECT_NEAR(hit.distance, 1.75f, 1e-5f);
    EXPECT_EQ(hit.collider, root->Find("Ball")->GetComponent<SphereCollider>());

    const nlohmann::json misspelt = nlohmann::json::parse(
        R"({"name": "Bad", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})");
    try {
        loader.Build(misspelt, "Prefabs/Test/Bad.json");
        // Reached only if Build did not throw. FAIL records the failure and returns, so the catch
        // below does not swallow it.
        FAIL() << "a misspelt field was accepted";
    } catch (const DataError& e) {
        // The message must quote the unknown field, so that whoever wrote the prefab can find it.
        EXPECT_NE(std::string(e.what()).find("sise"), std::string::npos) << e.what();
    }
}

}  // namespace
