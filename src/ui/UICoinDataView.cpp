/*
 * Shows the coin balance and animates it towards new values. A currency change adds a count from
 * _prevCoinsAmount to the stored balance; Update advances the counts in the order they were added
 * and writes each result, so the newest one decides what is seen. Each step also updates
 * _prevCoinsAmount, so a count added midway starts from the number reached.
 */
#include "ui/UICoinDataView.h"

#include "economy/TinyPlayerData.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "ui/StringEx.h"

namespace game {

UICoinDataView* UICoinDataView::_instance = nullptr;

UICoinDataView::~UICoinDataView() {
    // Another counter may have registered itself since, and its pointer must not be cleared.
    if (_instance == this)
        _instance = nullptr;
}

void UICoinDataView::Awake() {
    _instance = this;
    _counts.reserve(MAX_COUNTS);
}

void UICoinDataView::Show() {
    _counts.clear();
    _isVisible = true;
    if (Root)
        Root->SetActive(true);
    _prevCoinsAmount = TinyPlayerData::Coins();
    SetText(_prevCoinsAmount);
}

void UICoinDataView::Hide() {
    _isVisible = false;
    if (Root)
        Root->SetActive(false);
}

void UICoinDataView::OnCurrencyChangedFast(int amount) {
    SetText(amount);
}

void UICoinDataView::OnCurrencyChanged_Handler(int) {
    if (_counts.size() >= MAX_COUNTS)
        _counts.erase(_counts.begin());
    _counts.push_back({_prevCoinsAmount, TinyPlayerData::Coins(), 0.0f});
}

void UICoinDataView::Update() {
    if (_counts.empty())
        return;
    const float dt = platform::Time::DeltaTime();
    // Running counts are packed towards the front in their order, and the resize after the loop
    // cuts off the finished ones.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _counts.size(); ++i) {
        Count& c = _counts[i];
        // With from 100, to 200 and frames of 0.25 s, a count shows 125, 150, 175 and 200, then is
        // dropped on the fifth frame.
        if (c.t >= 1.0f) {
            _prevCoinsAmount = c.to;
            SetText(c.to);
            continue;
        }
        c.t += dt;
        const double t = c.t < 1.0f ? c.t : 1.0;
        // In doubles: the difference of two ints may not fit in one.
        const int v = static_cast<int>(c.from + (static_cast<double>(c.to) - c.from) * t);
        _prevCoinsAmount = v;
        SetText(v);
        _counts[kept++] = c;
    }
    _counts.resize(kept);
}

void UICoinDataView::SetText(int amount) {
    // The text is rebuilt only when the number shown changes.
    if (!CoinsAmount || amount == _shownAmount)
        return;
    _shownAmount = amount;
    CoinsAmount->SetText(StringEx::Kilo(amount));
}

void UICoinDataView::Reflect(platform::FieldVisitor& v) {
    v("Icon", Icon);
    v("CoinsAmount", CoinsAmount);
    v("Root", Root);
    v("MoneyParticlesTarget", MoneyParticlesTarget);
}

}  // namespace game
