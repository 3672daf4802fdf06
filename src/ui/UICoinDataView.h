#pragma once
// The coin counter at the top of the screen: shows the balance and is where coin flights end
// (the finish chest's coins fly to MoneyParticlesTarget). Hidden each time its panel comes up,
// until shown; one instance, reachable through Instance() while it exists.
#include "platform/core/Component.h"

namespace platform {
class Node;
class RectTransform;
class UIText;
}  // namespace platform

namespace game {

class UICoinDataView : public platform::ComponentT<UICoinDataView> {
public:
    static constexpr const char* kTypeName = "UICoinDataView";

    platform::RectTransform* Icon = nullptr;
    platform::UIText* CoinsAmount = nullptr;
    platform::Node* Root = nullptr;
    platform::RectTransform* MoneyParticlesTarget = nullptr;

    UICoinDataView() = default;
    UICoinDataView(const UICoinDataView& other)
        : ComponentT(other),
          Icon(other.Icon),
          CoinsAmount(other.CoinsAmount),
          Root(other.Root),
          MoneyParticlesTarget(other.MoneyParticlesTarget) {}
    ~UICoinDataView() override;

    static UICoinDataView* Instance() { return _instance; }

    // Shows the counter with the stored balance.
    void Show();
    void Hide();
    // Shows `amount` at once (a coin has just landed).
    void OnCurrencyChangedFast(int amount);
    bool IsVisible() const { return _isVisible; }
    int PrevCoinsAmount() const { return _prevCoinsAmount; }

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override { Hide(); }

private:
    void SetText(int amount);

    static UICoinDataView* _instance;
    bool _isVisible = false;
    int _prevCoinsAmount = 0;
};

}  // namespace game
