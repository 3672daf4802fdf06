#pragma once
// A hat pickup on the track that promotes a hat from the shop: while a hat is on offer its
// model stands in the container with its glow shown, and the player's snake that runs into it
// wears the hat for the rest of the level; after a win the hat promotion offers to keep it.
// With no hat to promote it shows nothing and ignores the snake.
#include "platform/assets/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace platform {
class Collider;
class Node;
}  // namespace platform

namespace game {

class CollisionHandler;
struct ShopHatItemConfig;

class HatPromoObject : public platform::ComponentT<HatPromoObject> {
public:
    static constexpr const char* kTypeName = "HatPromoObject";
    // Seconds the equip effect stays on the head.
    static constexpr float EQUIP_FX_SECONDS = 1.0f;

    HatPromoObject() = default;
    HatPromoObject(const HatPromoObject& other);

    float _scaleMultiplier = 1.0f;
    platform::Node* FX = nullptr;                   // shown while a hat is on offer
    platform::AssetRef<platform::Node> EquipHatFX;  // played on the head when the hat is taken
    platform::Node* HatContainer = nullptr;
    // The volume's relay; its own node's when not authored.
    CollisionHandler* _collisionHandler = nullptr;

    // The template of the hat on offer, or null.
    const platform::Node* CurrentHat() const { return _currentHat; }

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The model template of the hat the shop promotes on this level, or null: the shop's
    // next locked hat (which this remembers as the level's offer), none without a shop.
    virtual const platform::Node* ActualHat() const;

private:
    void Subscribe();
    void Unsubscribe();
    void ClearContainer();
    void OnEnter_Handler(platform::Collider& other);
    platform::Routine DestroyLater(platform::Node* node, float seconds);
    // A copy of `prefab` under this node, switched off until it is used (the hat is taken in
    // play, and copying a tree allocates); `authoredActive` is whether the prefab's root was on.
    platform::Node* MakeOff(const platform::Node& prefab, bool& authoredActive);

    const platform::Node* _currentHat = nullptr;
    mutable const ShopHatItemConfig* _currentHatItem = nullptr;
    bool _isListening = true;
    platform::EventToken _enterToken = 0;
    platform::Node* _madeHat = nullptr;  // what goes on the head, made at Start
    bool _madeHatActive = true;
    platform::Node* _madeFX = nullptr;  // the equip effect, made at Start
    bool _madeFXActive = true;
};

}  // namespace game
