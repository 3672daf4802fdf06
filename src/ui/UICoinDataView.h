#pragma once
// The coin counter at the top of the screen: shows the balance (as StringEx::Kilo writes
// it), counts up or down to a new one, and is where coin flights end (the finish chest's coins
// fly to MoneyParticlesTarget, the UI's to Icon). It sits on its own canvas above the panels,
// hidden until a panel shows it; one instance, reachable through Instance() while it exists.
#include <vector>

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
    // Counts kept at once; each coin of a flight starts one, and the oldest is dropped.
    static constexpr std::size_t MAX_COUNTS = 32;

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
    // Counts the shown number from the last one shown to the stored balance, over about a
    // second. A count already running goes on; the latest one to write wins each frame.
    void OnCurrencyChanged_Handler(int unused = 0);
    int RunningCounts() const { return static_cast<int>(_counts.size()); }
    void Update() override;
    bool IsVisible() const { return _isVisible; }
    int PrevCoinsAmount() const { return _prevCoinsAmount; }

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override { Hide(); }
    void OnDisable() override { _counts.clear(); }

private:
    void SetText(int amount);

    struct Count {
        int from = 0;
        int to = 0;
        float t = 0.0f;
    };

    static UICoinDataView* _instance;
    std::vector<Count> _counts;
    int _shownAmount = -1;
    bool _isVisible = false;
    int _prevCoinsAmount = 0;
};

}  // namespace game
