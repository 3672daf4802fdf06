// The body tube reaches the screen in the late update step from the build started in the
// update step; cuts leave the tail behind as a separate piece built from the same mesh.
#include <gtest/gtest.h>

#include <vector>

#include "SnakeViewFixture.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "snake/body/GenerateMeshJob.h"
#include "snake/body/SnakeSlicedPart.h"
#include "snake/body/SnakeView.h"

namespace snakeview_tests {
namespace {

using game::SnakeSlicedPart;
using game::SnakeView;

constexpr int kNodes = 20;
constexpr int kRing = 13;        // 12 vertices a ring and the seam's duplicate
// Twelve points stand 30 degrees apart, so point 9 is 270 degrees round the ring from point 0.
constexpr int kLowestPoint = 9;  // the ring point at the bottom, where the node is

// Holds one initialised view and a list of 20 nodes that the tests change directly, without a
// model, so each test decides what the body looks like and when it is built and uploaded.
class BodyMeshTest : public SnakeViewTest {
protected:
    void SetUp() override {
        SnakeViewTest::SetUp();
        // Set before the view is made, so there is a known material to find again on the pieces.
        bodyRenderer->SetSharedMaterial(0, NamedMaterial("skin"));
        view = std::make_unique<SnakeView>(*snake, config, nullptr);
        view->Initialize();
        // The bend added below grows with the square of the index: node 0 stays in place and node
        // 19 moves by 0.05 * 361 / 20, about 0.9.
        nodes = StraightNodes(snake->Position(), kNodes, 0.5f);
        // A gentle bend, so rings differ in more than z.
        for (int i = 0; i < kNodes; ++i)
            nodes[i]->Position.x += 0.05f * static_cast<float>(i * i) / kNodes;
    }
    // One frame's worth of the view: build (update step), then upload (late update step).
    void BuildAndUpload() {
        // The order is the contract: ApplyMeshChanges only uploads what an earlier UpdateView has
        // started.
        view->UpdateView(nodes, glm::vec3(0, 1, 0));
        view->ApplyMeshChanges();
    }
    const platform::Mesh& Body() const { return *view->BodyMesh(); }
    // Counts by name among the level's direct children, which leaves out the snake itself and
    // spares, as those carry another name.
    std::size_t PiecesUnderLevel() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < level->ChildCount(); ++i)
            n += level->Child(i)->Name() == SnakeView::SLICED_PART_NAME ? 1 : 0;
        return n;
    }

    // Declared ahead of view, so it outlives the view made from it.
    game::SnakeConfig config = MakeConfig();
    std::unique_ptr<SnakeView> view;
    game::SnakeNodeList nodes;
};

TEST_F(BodyMeshTest, TheBuildIsUploadedInTheLateStepInTheSnakesFrame) {
    ASSERT_EQ(snake->GetComponent<platform::MeshFilter>()->GetMesh(), view->BodyMesh().get())
        << "the body's filter draws the view's mesh";
    EXPECT_TRUE(Body().positions.empty());
    view->UpdateView(nodes, glm::vec3(0, 1, 0));
    EXPECT_TRUE(Body().positions.empty()) << "nothing shows before the late step";
    // Read after the build has started and before the upload, so the change checked below can only
    // come from ApplyMeshChanges.
    const auto before = Body().Version();
    view->ApplyMeshChanges();
    EXPECT_NE(Body().Version(), before);

    // 20 rings of 13 vertices make 260.
    ASSERT_EQ(Body().positions.size(), static_cast<std::size_t>(kNodes * kRing));
    EXPECT_EQ(Body().uvs.size(), Body().positions.size());
    EXPECT_EQ(Body().normals.size(), Body().positions.size());
    EXPECT_EQ(Body().Indices(0).size(), game::GenerateMeshJob::TriangleIndexCount(kNodes, kRing));
    for (int k = 0; k < kNodes; ++k) {
        // Nodes are in world space and mesh vertices are relative to the snake, so its position is
        // taken off before comparing.
        const glm::vec3 expected = nodes[k]->Position - snake->Position();
        // Rings lie one after another in the array: the lowest point of ring 2 is at 2 * 13 + 9 =
        // 35.
        const glm::vec3 actual = Body().positions[k * kRing + kLowestPoint];
        EXPECT_LT(glm::length(actual - expected), 1e-4f) << "ring " << k << " rests on its node";
    }
    const platform::Bounds& b = Body().GetBounds();
    // Bounds left over from an earlier or empty mesh would fail here.
    for (const glm::vec3& p : Body().positions) {
        ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, b.min)) &&
                    glm::all(glm::lessThanEqual(p, b.max)))
            << "bounds hold every vertex";
    }
}

TEST_F(BodyMeshTest, WithoutANewBuildTheMeshStaysAsItWas) {
    BuildAndUpload();
    // An unchanged version stands for no upload at all, which is stricter than comparing vertices
    // that might have been rewritten with equal values.
    const auto version = Body().Version();
    view->ApplyMeshChanges();
    EXPECT_EQ(Body().Version(), version);
    view->UpdateView({}, glm::vec3(0, 1, 0));  // an empty body builds nothing
    view->ApplyMeshChanges();
    EXPECT_EQ(Body().Version(), version);
    EXPECT_EQ(Body().positions.size(), static_cast<std::size_t>(kNodes * kRing));
}

TEST_F(BodyMeshTest, ASteadyBodyReusesItsBuffers) {
    BuildAndUpload();
    // Addresses are kept and compared later. The node count stays at 20, so the second upload fits
    // the storage of the first and must not move it.
    const glm::vec3* positions = Body().positions.data();
    const std::uint32_t* indices = Body().Indices(0).data();
    for (auto& n : nodes)
        n->Position.z += 0.3f;
    BuildAndUpload();
    EXPECT_EQ(Body().positions.data(), positions);
    EXPECT_EQ(Body().Indices(0).data(), indices);
    // Node 0 began at the snake's position and moved 0.3 along z while the snake stood still, so
    // its local z is 0.3. Equal addresses with stale contents would fail here.
    EXPECT_FLOAT_EQ(Body().positions[kLowestPoint].z, 0.3f) << "and still shows the new pose";
}

TEST_F(BodyMeshTest, AfterDisposeTheViewLeavesTheMeshAlone) {
    BuildAndUpload();
    const auto version = Body().Version();
    view->Dispose();
    // Both steps are called again after Dispose; neither may throw or touch the mesh.
    BuildAndUpload();
    EXPECT_EQ(Body().Version(), version);
}

TEST_F(BodyMeshTest, TheHeadAimsAlongTheFirstNode) {
    // Only the direction changes, not the position, so the aim must come from the node's own
    // Direction and not from the line between nodes.
    nodes[0]->Direction = glm::normalize(glm::vec3(1, 0, 1));
    view->UpdateView(nodes, glm::vec3(0, 1, 0));
    // Turning the forward axis +z by the target rotation gives the direction the head looks in,
    // here about (0.71, 0, 0.71).
    const glm::vec3 aimed = headComponent->TargetLookRotation() * glm::vec3(0, 0, 1);
    EXPECT_LT(glm::length(aimed - nodes[0]->Direction), 1e-5f);
}

TEST_F(BodyMeshTest, SlicingAtMinusOneOrAtOrPastTheTailLeavesNothing) {
    BuildAndUpload();
    // Valid indices run from 0 to 19, so 20 is the first one past the tail. The mesh is already
    // uploaded, so a null result is due to the index alone.
    for (int index : {-1, kNodes, kNodes + 1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(view->Slice(nodes, index), nullptr);
        EXPECT_EQ(PiecesUnderLevel(), 0u);
    }
}

TEST_F(BodyMeshTest, ACutAtNodeFiveOfTwentyLeavesTheLastFifteenRingsBehind) {
    BuildAndUpload();
    // Nodes 5 to 19 go to the piece, which is 15 rings.
    platform::Node* piece = view->Slice(nodes, 5);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Name(), SnakeView::SLICED_PART_NAME);
    EXPECT_EQ(piece->Parent(), level) << "beside the snake, not on it";
    // The piece takes the snake's position with no rotation, so the copied local vertices appear
    // where the body drew them.
    EXPECT_EQ(piece->Position(), snake->Position());
    EXPECT_EQ(piece->Rotation(), glm::quat(1, 0, 0, 0));

    const platform::Mesh& part = *piece->GetComponent<platform::MeshFilter>()->GetMesh();
    ASSERT_EQ(part.positions.size(), 195u);  // 15 rings of 13
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        // The cut ring starts at vertex 5 * 13 = 65. Exact equality holds because vertices are
        // copied, not built again.
        ASSERT_EQ(part.positions[i], Body().positions[65 + i]) << "vertex " << i;
        ASSERT_EQ(part.uvs[i], Body().uvs[65 + i]) << "uv " << i;
    }
    // Strip over j = 0 … 195 − 13 − 2, then the tail's fan of 10 triangles.
    EXPECT_EQ(part.Indices(0).size(), 6u * (195 - 13 - 1) + 3u * (13 - 3));
    EXPECT_EQ(part.normals.size(), part.positions.size());
    auto* renderer = piece->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->SharedMaterial(0), bodyRenderer->SharedMaterial(0));
}

TEST_F(BodyMeshTest, TheWholeBodyAsAPieceIsStitchedExactlyAsTheBody) {
    BuildAndUpload();
    // A piece that starts at ring 0 has no offset, so its indices can be compared one for one with
    // those the body build made.
    auto whole = view->GetMeshPart(0, kNodes);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Indices(0), Body().Indices(0));
    // Very short tails are the edge of the stitching: a single ring has no second one to be joined
    // to by a strip.
    for (int rings : {1, 2, 3}) {
        SCOPED_TRACE(rings);
        auto tail = view->GetMeshPart(kNodes - rings, rings);
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(tail->Indices(0).size(), game::GenerateMeshJob::TriangleIndexCount(rings, kRing));
    }
}

TEST_F(BodyMeshTest, APieceAskingForMoreRingsThanWereDrawnGetsThoseThereAre) {
    BuildAndUpload();
    // Five rings from ring 18 would end at 23, past the 20 drawn, so the request is cut down to
    // two.
    auto tail = view->GetMeshPart(kNodes - 2, 5);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->positions.size(), static_cast<std::size_t>(2 * kRing));
    // Starting right after the last ring leaves none to copy, and the result is null rather than
    // an empty mesh.
    EXPECT_EQ(view->GetMeshPart(kNodes, 1), nullptr);
}

TEST_F(BodyMeshTest, APieceStaysWhereItWasCutWhileTheSnakeMovesOn) {
    BuildAndUpload();
    platform::Node* piece = view->Slice(nodes, 10);
    ASSERT_NE(piece, nullptr);
    const platform::Bounds where = piece->GetComponent<platform::MeshRenderer>()->WorldBounds();
    // Snake and nodes move together, as in play, and the body is uploaded anew. The piece would
    // follow if it were a child of the snake or shared the body's mesh.
    snake->SetPosition(snake->Position() + glm::vec3(0, 0, 5));
    for (auto& n : nodes)
        n->Position.z += 5.0f;
    BuildAndUpload();
    Frames(3);
    const platform::Bounds now = piece->GetComponent<platform::MeshRenderer>()->WorldBounds();
    EXPECT_EQ(now.min, where.min);
    EXPECT_EQ(now.max, where.max);
    // And it lies where the body drew that part: the cut ring's bottom on node 10.
    const platform::Mesh& part = *piece->GetComponent<platform::MeshFilter>()->GetMesh();
    // The cut ring is ring 0 of the piece, so its lowest point needs no ring offset.
    const glm::vec3 drawn = piece->TransformPoint(part.positions[kLowestPoint]);
    // The nodes have moved by 5 along z since the cut, so that is taken off to get back to where
    // node 10 was.
    EXPECT_LT(glm::length(drawn - (nodes[10]->Position - glm::vec3(0, 0, 5))), 1e-4f);
}

TEST_F(BodyMeshTest, BeforeAnyUploadACutLeavesNothing) {
    // The nodes are there, but a piece is cut from the drawn mesh, and that is still empty.
    EXPECT_EQ(view->Slice(nodes, 5), nullptr);
    EXPECT_EQ(PiecesUnderLevel(), 0u);
}

// --- spares made before play ---

TEST_F(BodyMeshTest, ACutTakesASpareAndLeavesThePieceANewObjectWould) {
    view->PrepareCuts(2);
    // The second call must not add to the first: two blades and the snake make 3 spares, not 6.
    view->PrepareCuts(2);
    ASSERT_EQ(SnakeSlicedPart::SpareCount(*level), 3) << "one a blade and one for the snake, once";
    EXPECT_EQ(PiecesUnderLevel(), 0u) << "a spare is no piece until a cut takes it";
    const std::size_t children = level->ChildCount();
    BuildAndUpload();
    // Made apart from the cut, with the same first ring and count, as the reference that the
    // reused object has to match in full.
    const std::shared_ptr<platform::Mesh> fresh = view->GetMeshPart(5, kNodes - 5);

    platform::Node* piece = view->Slice(nodes, 5);
    ASSERT_NE(piece, nullptr);
    // An unchanged child count means that no object was created: the spare was renamed and made
    // active in place.
    EXPECT_EQ(level->ChildCount(), children) << "the piece is a spare";
    EXPECT_EQ(SnakeSlicedPart::SpareCount(*level), 2);
    EXPECT_EQ(piece->Name(), SnakeView::SLICED_PART_NAME);
    EXPECT_TRUE(piece->ActiveInHierarchy());
    EXPECT_EQ(piece->Parent(), level);
    EXPECT_EQ(piece->Position(), snake->Position());
    EXPECT_EQ(piece->Rotation(), glm::quat(1, 0, 0, 0));
    const platform::Mesh& part = *piece->GetComponent<platform::MeshFilter>()->GetMesh();
    EXPECT_EQ(part.positions, fresh->positions);
    EXPECT_EQ(part.uvs, fresh->uvs);
    EXPECT_EQ(part.normals, fresh->normals);
    EXPECT_EQ(part.Indices(0), fresh->Indices(0));
    EXPECT_EQ(part.GetBounds().min, fresh->GetBounds().min);
    EXPECT_EQ(part.GetBounds().max, fresh->GetBounds().max);
    EXPECT_EQ(piece->GetComponent<platform::MeshRenderer>()->SharedMaterials(),
              bodyRenderer->SharedMaterials());
}

TEST_F(BodyMeshTest, EveryCutLeavesAPieceOfItsOwnAndANewOneOnceTheSparesAreTaken) {
    view->PrepareCuts(1);  // two spares
    BuildAndUpload();
    const std::size_t children = level->ChildCount();
    std::vector<platform::Node*> pieces;
    for (int cut = 0; cut < 3; ++cut) {
        SCOPED_TRACE(cut);
        // Cuts fall at nodes 16, 15 and 14 and leave 4, 5 and 6 rings. The list and the drawn mesh
        // are not shortened between cuts, so each one starts from the full body.
        platform::Node* piece = view->Slice(nodes, kNodes - 4 - cut);
        ASSERT_NE(piece, nullptr);
        for (platform::Node* earlier : pieces) {
            ASSERT_NE(piece, earlier);
            // Separate objects are not enough: with a shared mesh, a later cut would change the
            // shape of an earlier piece.
            ASSERT_NE(piece->GetComponent<platform::MeshFilter>()->GetMesh(),
                      earlier->GetComponent<platform::MeshFilter>()->GetMesh());
        }
        pieces.push_back(piece);
    }
    EXPECT_EQ(level->ChildCount(), children + 1) << "only the third cut made an object";
    EXPECT_EQ(PiecesUnderLevel(), 3u);
    // Checked after the last cut, so a piece overwritten by a later one would be noticed. The
    // sizes are 52, 65 and 78 vertices.
    for (int cut = 0; cut < 3; ++cut) {
        EXPECT_EQ(pieces[cut]->GetComponent<platform::MeshFilter>()->GetMesh()->positions.size(),
                  static_cast<std::size_t>((4 + cut) * kRing))
            << "piece " << cut << " keeps its own rings";
    }
}

TEST_F(BodyMeshTest, ASpareHoldsTheLongestBodyInTheMemoryItWasMadeWith) {
    // Even with no blades there is one spare, the snake's own.
    view->PrepareCuts(0);
    platform::Node* spare = nullptr;
    for (std::size_t i = 0; i < level->ChildCount() && !spare; ++i) {
        if (level->Child(i)->Name() == SnakeSlicedPart::SPARE_NAME)
            spare = level->Child(i);
    }
    ASSERT_NE(spare, nullptr);
    const platform::Mesh& part = *spare->GetComponent<platform::MeshFilter>()->GetMesh();
    // The addresses are taken before any cut has filled the mesh, so they belong to the storage it
    // was given when the spare was made.
    const glm::vec3* positions = part.positions.data();
    const glm::vec3* normals = part.normals.data();
    const glm::vec2* uvs = part.uvs.data();
    const std::uint32_t* indices = part.Indices(0).data();

    nodes = StraightNodes(snake->Position(), config.MaxNodesCount(), 0.5f);
    BuildAndUpload();
    // A cut at node 1 of a body at its node limit leaves one ring fewer than the limit, and the
    // piece must be the spare found above.
    ASSERT_EQ(view->Slice(nodes, 1), spare);
    EXPECT_EQ(part.positions.size(),
              static_cast<std::size_t>((config.MaxNodesCount() - 1) * kRing));
    // A vector that outgrows its capacity moves its elements, so unchanged addresses show that the
    // piece was filled without growing any of the four arrays.
    EXPECT_EQ(part.positions.data(), positions);
    EXPECT_EQ(part.normals.data(), normals);
    EXPECT_EQ(part.uvs.data(), uvs);
    EXPECT_EQ(part.Indices(0).data(), indices);
}

}  // namespace
}  // namespace snakeview_tests
