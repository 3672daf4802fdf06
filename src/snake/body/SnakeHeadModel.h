#pragma once
// Bakes the head's authored primitive shapes into its node's mesh, one submesh per material
// slot, so that a single renderer draws them with one material per slot: the skin in one
// slot (which skins replace), the fixed details (mouth, nostrils, blush) in another. The
// shapes are child nodes carrying only a MeshFilter; each part names its slot and a vertex
// colour that tints it under the slot's material. Baking happens once, when the head wakes.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Node;
}

namespace game {

class SnakeHeadModel : public platform::ComponentT<SnakeHeadModel> {
public:
    static constexpr const char* kTypeName = "SnakeHeadModel";
    // Slots beyond this are an authoring slip, not a head.
    static constexpr int MAX_SLOTS = 8;

    struct Part {
        // A node below this one with a MeshFilter holding the part's primitive.
        platform::Node* Shape = nullptr;
        int Slot = 1;
        glm::vec4 Color{1.0f};

        void Reflect(platform::FieldVisitor& v) {
            v("Shape", Shape);
            v("Slot", Slot);
            v("Color", Color);
        }
    };

    std::vector<Part> Parts;

    // Replaces the node's mesh with the baked parts. Throws NullReferenceError when the node
    // or a part lacks its MeshFilter, std::invalid_argument for a slot outside 0..MAX_SLOTS-1;
    // both name the node.
    void Bake();

    void Awake() override { Bake(); }
    void Reflect(platform::FieldVisitor& v) override { v("Parts", Parts); }
};

}  // namespace game
