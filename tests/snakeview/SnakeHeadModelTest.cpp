// The head's primitives are baked into one mesh per renderer, a submesh per material slot.
#include <gtest/gtest.h>

#include "SnakeViewFixture.h"
#include "platform/core/Errors.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "snake/body/SnakeHeadModel.h"

namespace snakeview_tests {
namespace {

using game::SnakeHeadModel;

// Builds a small model node in the test's scene, lets it bake, and compares the resulting mesh
// with primitives generated separately. Each part names its source node, a slot and a tint; the
// slot picks the submesh, and vertices follow the order of the parts. The expectations are in the
// model's own frame, so the model's position never enters them. The last test keeps its node out
// of the scene and calls Bake itself, to catch the errors directly.
class SnakeHeadModelTest : public SnakeViewTest {
protected:
    // A model node at (0, 1, 0) with two shapes: a sphere for the skin slot and a box for the
    // detail slot. Nothing is baked until the node enters the scene.
    platform::Node* Model(const glm::vec3& sphereScale, int boxSlot = 0) {
        // The node is held outside the scene while it is put together, so the shapes, transforms
        // and parts are complete before anything is baked.
        auto node = platform::Node::Create("Model");
        node->SetLocalPosition({0, 1, 0});
        node->AddComponent<platform::MeshFilter>();
        platform::Node* sphere = node->AddChild("Sphere");
        sphere->SetLocalPosition({0.5f, 0, 0});
        sphere->SetLocalScale(sphereScale);
        sphere->AddComponent<platform::MeshFilter>()->shape.primitive =
            platform::PrimitiveType::Sphere;
        platform::Node* box = node->AddChild("Box");
        box->SetLocalPosition({0, 0, 2});
        box->AddComponent<platform::MeshFilter>()->shape.primitive = platform::PrimitiveType::Box;
        auto* model = node->AddComponent<SnakeHeadModel>();
        // The sphere is listed first although it uses the higher slot, which lets the tests tell
        // vertex order (by part) from submesh order (by slot).
        model->Parts = {{sphere, 1, glm::vec4(1.0f)}, {box, boxSlot, glm::vec4(1, 0, 0, 1)}};
        // The scene takes ownership; the returned pointer stays usable until the scene destroys
        // the node.
        return scene.Add(std::move(node));
    }
    // Needs a model that has already entered the scene, since the mesh pointer is dereferenced
    // unchecked.
    static const platform::Mesh& Baked(const platform::Node& n) {
        return *n.GetComponent<platform::MeshFilter>()->GetMesh();
    }
    // Generates the same primitive with no transform applied, as the reference for index counts
    // and for positions before the part's offset is added.
    static platform::Mesh Primitive(platform::PrimitiveType type) {
        platform::PrimitiveDesc d;
        d.primitive = type;
        platform::Mesh m;
        platform::MeshPrimitives::Build(d, m);
        return m;
    }
};

TEST_F(SnakeHeadModelTest, EachPartLandsInItsSlotWhereItSitsWithItsTint) {
    platform::Node* node = Model(glm::vec3(1.0f));
    const platform::Mesh& mesh = Baked(*node);
    const platform::Mesh sphere = Primitive(platform::PrimitiveType::Sphere);
    const platform::Mesh box = Primitive(platform::PrimitiveType::Box);
    ASSERT_EQ(mesh.submeshes.size(), 2u);
    EXPECT_EQ(mesh.Indices(1).size(), sphere.Indices(0).size());
    EXPECT_EQ(mesh.Indices(0).size(), box.Indices(0).size());
    ASSERT_EQ(mesh.positions.size(), sphere.positions.size() + box.positions.size());
    ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
    // Sphere vertices fill the front of the mesh, so box vertex i is found at
    // sphere.positions.size() + i.
    const std::size_t firstBoxVertex = sphere.positions.size();
    for (std::size_t i = 0; i < box.positions.size(); ++i) {
        ASSERT_EQ(mesh.positions[firstBoxVertex + i], box.positions[i] + glm::vec3(0, 0, 2))
            << "in the model's own frame";
        ASSERT_EQ(mesh.colors[firstBoxVertex + i], glm::vec4(1, 0, 0, 1));
    }
    EXPECT_EQ(mesh.colors[0], glm::vec4(1.0f));
    for (std::uint32_t index : mesh.Indices(0))
        ASSERT_GE(index, firstBoxVertex) << "the box's triangles point at the box's vertices";
    // The box reaches 0.5 either side of its centre, giving z = 2 + 0.5 = 2.5 and x = -0.5. The
    // sphere, centred on x = 0.5 with radius 0.5, sets the other end at x = 1.
    const platform::Bounds& b = mesh.GetBounds();
    EXPECT_NEAR(b.max.z, 2.5f, 1e-5f);
    EXPECT_NEAR(b.min.x, -0.5f, 1e-5f);
    EXPECT_NEAR(b.max.x, 1.0f, 1e-5f);
}

// Both mirrored scales have a negative determinant, which reverses the winding of each triangle
// unless the bake swaps it back. The unmirrored scale comes first as the reference.
TEST_F(SnakeHeadModelTest, MirroredPartsStillFaceOutwards) {
    for (const glm::vec3& scale :
         {glm::vec3(1, 1, 1), glm::vec3(-1, 1, 1), glm::vec3(-1, -1, -1)}) {
        SCOPED_TRACE(testing::Message() << scale.x << "," << scale.y << "," << scale.z);
        platform::Node* node = Model(scale);
        const platform::Mesh& mesh = Baked(*node);
        const glm::vec3 centre(0.5f, 0, 0);
        const auto& tri = mesh.Indices(1);
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            const glm::vec3 a = mesh.positions[tri[i]], b = mesh.positions[tri[i + 1]],
                            c = mesh.positions[tri[i + 2]];
            // The cross product follows the winding order, so it points outwards only if the three
            // indices are in the right order, whatever the stored normals say.
            const glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-8f)
                continue;  // the poles' degenerate slivers
            ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
        }
        // The stored normals are checked apart from the winding, as one can be right while the
        // other is flipped. Low indices belong to the sphere, the first part.
        for (std::size_t i = 0; i < mesh.normals.size() && i < 100; ++i) {
            const glm::vec3 out = mesh.positions[i] - centre;
            if (glm::length(out) > 1e-3f) {
                ASSERT_GT(glm::dot(mesh.normals[i], out), 0.0f) << "normal " << i;
            }
        }
        // Each pass adds its own model; removing it here also ends the life of the mesh that the
        // reference above points to.
        scene.DestroyImmediate(node);
    }
}

TEST_F(SnakeHeadModelTest, BadPartsFailNamingTheModel) {
    auto node = platform::Node::Create("Model");
    node->AddComponent<platform::MeshFilter>();
    platform::Node* shape = node->AddChild("Shape");
    shape->AddComponent<platform::MeshFilter>()->shape.primitive = platform::PrimitiveType::Box;
    platform::Node* empty = node->AddChild("Empty");
    auto* model = node->AddComponent<SnakeHeadModel>();
    struct Case {
        const char* what;
        SnakeHeadModel::Part part;
        const char* needle;
    };
    // Valid slots run from 0 to MAX_SLOTS - 1, so the first two rows sit just outside either end.
    // The third has a node without a mesh filter, and the last has no node to take a path from.
    const Case cases[] = {
        {"slot below 0", {shape, -1, glm::vec4(1)}, "slot -1"},
        {"slot past the last", {shape, SnakeHeadModel::MAX_SLOTS, glm::vec4(1)}, "slot 8"},
        {"no filter", {empty, 0, glm::vec4(1)}, "Model/Empty"},
        {"no node", {nullptr, 0, glm::vec4(1)}, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A single part replaces the list each time, so the message can only come from the fault
        // under test.
        model->Parts = {c.part};
        try {
            model->Bake();
            // FAIL returns from the test function, so a case that does not throw also ends the
            // remaining ones.
            FAIL() << "expected an error";
        } catch (const std::exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Model"), std::string::npos) << message;
            EXPECT_NE(message.find(c.needle), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace snakeview_tests
