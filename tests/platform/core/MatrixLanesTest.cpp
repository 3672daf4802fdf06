/*
 * Checks that the project's matrix, vector and quaternion products give exactly the same bits as
 * glm, and that a node's world matrix does too. Random inputs are mixed with special floats, and
 * results are compared as raw bytes, so even a different rounding or grouping of operations fails.
 * A second test follows a chain of three nodes before and after its root moves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/core/MatrixLanes.h"
#include "platform/core/Node.h"

using namespace platform;

namespace {

// Byte equality: a signed zero or a last bit that differs is a different matrix, and it is
// what a replay compares in the end.
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
    return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0;
}

// Values where the order of operations shows: signed zeros, denormals, magnitudes far apart.
constexpr float kSpecial[] = {0.0f,   -0.0f, 1.0f,  -1.0f,   1e-40f, -1e-40f,
                              3.0e7f, 1e-7f, 0.25f, -123.5f, 0.1f,   -0.3f};

// About one value in three comes from the special table, so zeros and extremes also meet each
// other within one matrix.
float Pick(std::mt19937& rng) {
    if (rng() % 3 == 0)
        return kSpecial[rng() % std::size(kSpecial)];
    return std::uniform_real_distribution<float>(-50.0f, 50.0f)(rng);
}

// A quarter of the rotations stay at arbitrary length, because the products have to match glm for
// those as well. The others are normalised, and a zero length falls back to the identity to avoid
// dividing by zero.
glm::quat PickRotation(std::mt19937& rng) {
    if (rng() % 4 == 0)
        return glm::quat(Pick(rng), Pick(rng), Pick(rng), Pick(rng));  // not normalised
    glm::quat q(Pick(rng), Pick(rng), Pick(rng), Pick(rng));
    const float n = glm::length(q);
    return n > 0.0f ? q / n : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

TEST(MatrixLanes, ProductsLocalMatricesAndRotationsMatchGlmBitForBit) {
    // The constant seed makes one build see the same cases on each run, so a reported case number
    // can be reproduced. Another compiler may evaluate the Pick arguments in a different order and
    // so get other cases.
    std::mt19937 rng(1234);
    for (int i = 0; i < 20000; ++i) {
        const glm::vec3 p(Pick(rng), Pick(rng), Pick(rng));
        const glm::vec3 s(Pick(rng), Pick(rng), Pick(rng));
        const glm::quat q = PickRotation(rng);
        // Scale applies first, then rotation, then translation.
        const glm::mat4 expected =
            glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
        const glm::mat4 local = LocalMatrix(p, q, s);
        ASSERT_TRUE(SameBits(local, expected)) << "case " << i;

        glm::mat4 other;
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r)
                other[c][r] = Pick(rng);
        }
        // Both orders are tested, since matrix products do not commute and the operands reach
        // different code positions.
        ASSERT_TRUE(SameBits(Mat4Product(other, local), other * local)) << "case " << i;
        ASSERT_TRUE(SameBits(Mat4Product(local, other), local * other)) << "case " << i;
        const glm::vec4 v(Pick(rng), Pick(rng), Pick(rng), Pick(rng));
        const glm::vec4 mv = Mat4VectorProduct(other, v);
        const glm::vec4 glmMv = other * v;
        ASSERT_EQ(std::memcmp(&mv, &glmMv, sizeof(mv)), 0) << "case " << i;
        const glm::quat r = PickRotation(rng);
        const glm::quat pq = QuatProduct(r, q);
        const glm::quat glmPq = r * q;
        ASSERT_EQ(std::memcmp(&pq, &glmPq, sizeof(pq)), 0) << "case " << i;
    }
}

TEST(MatrixLanes, NodeWorldIsTheGlmChainOfItsParents) {
    auto root = Node::Create("root");
    Node* mid = root->AddChild("mid");
    Node* leaf = mid->AddChild("leaf");
    root->SetLocalPosition({1.5f, -0.0f, 3.0f});
    root->SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1.0f, -0.1f))));
    // A negative and uneven scale in the middle of the chain also affects the leaf's axes and
    // position.
    mid->SetLocalScale({-2.0f, 0.5f, 1.0f});
    mid->SetLocalRotation(glm::angleAxis(-1.3f, glm::vec3(1.0f, 0.0f, 0.0f)));
    leaf->SetLocalPosition({0.0f, 0.1f, -7.25f});
    auto localOf = [](const Node& n) {
        return glm::translate(glm::mat4(1.0f), n.LocalPosition()) *
               glm::mat4_cast(n.LocalRotation()) * glm::scale(glm::mat4(1.0f), n.LocalScale());
    };
    // The grouping matters: float products are not associative, so multiplying mid and leaf first
    // could change the last bits and fail the comparison.
    const glm::mat4 expected = (localOf(*root) * localOf(*mid)) * localOf(*leaf);
    EXPECT_TRUE(SameBits(leaf->LocalToWorld(), expected));
    // A parent moved later is seen by the child's next read.
    root->SetLocalPosition({-4.0f, 2.0f, 0.5f});
    EXPECT_TRUE(SameBits(leaf->LocalToWorld(), (localOf(*root) * localOf(*mid)) * localOf(*leaf)));
}
