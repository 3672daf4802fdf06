/*
 * Offers the shop's hat and hands it to the player's snake on contact. Start asks ActualHat for
 * the model, shows one copy in the container and keeps a second, switched off, for the head, along
 * with the equip effect. Contact then only moves or switches on what was prepared, and records the
 * shop item in ShopController::PickedHatItem. _isListening decides whether OnEnable subscribes; it
 * turns false when there is no hat or the hat has been taken.
 */
#include "level/HatPromoObject.h"

#include <utility>

#include "economy/ShopController.h"
#include "framework/GameHost.h"
#include "level/CollisionHandler.h"
#include "level/ISnakePlayer.h"
#include "level/PlayerContact.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/TreeCopy.h"

namespace game {

HatPromoObject::HatPromoObject(const HatPromoObject& other)
    : ComponentT(other),
      _scaleMultiplier(other._scaleMultiplier),
      FX(other.FX),
      EquipHatFX(other.EquipHatFX),
      HatContainer(other.HatContainer),
      _collisionHandler(other._collisionHandler) {}

void HatPromoObject::Reflect(platform::FieldVisitor& v) {
    v("_scaleMultiplier", _scaleMultiplier);
    v("FX", FX);
    v("EquipHatFX", EquipHatFX);
    v("HatContainer", HatContainer);
    v("_collisionHandler", _collisionHandler);
}

void HatPromoObject::Awake() {
    if (!_collisionHandler)
        _collisionHandler = GetNode().GetComponent<CollisionHandler>();
    // The picked item is static and outlives this object, so a pick from an earlier level is
    // cleared here.
    ShopController::PickedHatItem = nullptr;
}

// Besides returning the model, this stores the matching shop item in _currentHatItem, which the
// contact handler later reports as picked. Both must describe the same hat, so a model that fails
// to load clears the item too.
const platform::Node* HatPromoObject::ActualHat() const {
    ShopController* shop = ShopController::Instance;
    _currentHatItem = shop ? shop->GetActualHatConfig() : nullptr;
    if (!_currentHatItem)
        return nullptr;
    try {
        return &GameHost::Assets().LoadPrefab(_currentHatItem->Model.path);
    } catch (const std::exception& e) {
        platform::Log::Warning("{}: hat \"{}\" not offered: {}", GetNode().Path(),
                               _currentHatItem->Name, e.what());
        _currentHatItem = nullptr;
        return nullptr;
    }
}

void HatPromoObject::Start() {
    // Whatever stands in the container goes first, even when no hat is on offer.
    ClearContainer();
    _currentHat = ActualHat();
    if (!_currentHat) {
        if (FX)
            FX->SetActive(false);
        _isListening = false;
        // OnEnable may already have subscribed, since _isListening starts out true; clearing the
        // flag alone would not undo that.
        Unsubscribe();
        return;
    }
    ShopController::IsHaveHatOnLevel = true;
    if (HatContainer) {
        platform::Node* model = GetScene()->Instantiate(*_currentHat, HatContainer);
        model->SetLocalPosition(glm::vec3(0.0f));
        model->SetLocalScale(glm::vec3(_scaleMultiplier));
    }
    if (FX)
        FX->SetActive(true);
    _madeHat = MakeOff(*_currentHat, _madeHatActive);
    if (!EquipHatFX.empty())
        _madeFX = MakeOff(GameHost::Assets().LoadPrefab(EquipHatFX.path), _madeFXActive);
}

platform::Node* HatPromoObject::MakeOff(const platform::Node& prefab, bool& authoredActive) {
    std::unique_ptr<platform::Node> copy = platform::CopyTree(prefab);
    // The root's own active state is read before it is switched off, as the copy no longer shows
    // it afterwards.
    authoredActive = copy->ActiveSelf();
    copy->SetActive(false);
    return GetScene()->Add(std::move(copy), &GetNode());
}

void HatPromoObject::OnEnable() {
    if (_isListening)
        Subscribe();
}

void HatPromoObject::OnDisable() {
    Unsubscribe();
}

void HatPromoObject::Subscribe() {
    // A non-zero token means a subscription exists, so repeated calls do not add a second handler.
    if (_collisionHandler && _enterToken == 0) {
        _enterToken = _collisionHandler->OnEnterTrigger.Subscribe(
            [this](platform::Collider& other) { OnEnter_Handler(other); });
    }
}

void HatPromoObject::Unsubscribe() {
    if (_collisionHandler)
        _collisionHandler->OnEnterTrigger.Unsubscribe(&_enterToken);
}

void HatPromoObject::ClearContainer() {
    platform::Scene* scene = GetScene();
    if (!HatContainer || !scene)
        return;
    for (std::size_t i = 0; i < HatContainer->ChildCount(); ++i)
        scene->Destroy(HatContainer->Child(i));
}

void HatPromoObject::OnEnter_Handler(platform::Collider& other) {
    ISnakePlayer* player = PlayerSnakeOf(other);
    if (!player || !_currentHat)
        return;
    // Listening ends before the hat is handed over, so another volume of the same snake cannot
    // take it again, nor can disabling and enabling this object.
    _isListening = false;
    Unsubscribe();
    ShopController::PickedHatItem = _currentHatItem;
    if (FX)
        FX->SetActive(false);
    platform::Node* head = player->Head();
    if (head && _madeFX) {
        // Ownership of the pointer passes to this contact; the member becomes null so the effect
        // is not used twice.
        platform::Node* fx = std::exchange(_madeFX, nullptr);
        fx->SetParent(head, false);
        // Set after parenting, in world terms: the effect starts 0.25 above the head and upright,
        // whichever way the head is turned, and then moves along as its child.
        fx->SetPositionAndRotation(head->Position() + glm::vec3(0.0f, 0.25f, 0.0f),
                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        fx->SetActive(_madeFXActive);
        Routines().StartCoroutine(DestroyLater(fx, EQUIP_FX_SECONDS));
    }
    if (platform::Node* hat = std::exchange(_madeHat, nullptr)) {
        player->MountMadeToHead(*hat, _madeHatActive);
    } else {
        // Without a prepared copy, the hat is made from its template at this moment.
        player->MountToHead(*_currentHat);
    }
    // The display model is separate from the hat now worn, so removing it leaves the head
    // untouched.
    ClearContainer();
}

platform::Routine HatPromoObject::DestroyLater(platform::Node* node, float seconds) {
    co_await platform::WaitSeconds{seconds};
    if (platform::Scene* scene = node->GetScene())
        scene->Destroy(node);
}

}  // namespace game
