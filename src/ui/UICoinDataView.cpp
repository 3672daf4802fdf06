#include "ui/UICoinDataView.h"

#include "economy/TinyPlayerData.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "ui/StringEx.h"

namespace game {

UICoinDataView* UICoinDataView::_instance = nullptr;

UICoinDataView::~UICoinDataView() {
    if (_instance == this)
        _instance = nullptr;
}

void UICoinDataView::Awake() {
    _instance = this;
}

void UICoinDataView::Show() {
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

void UICoinDataView::SetText(int amount) {
    if (CoinsAmount)
        CoinsAmount->SetText(StringEx::Kilo(amount));
}

void UICoinDataView::Reflect(platform::FieldVisitor& v) {
    v("Icon", Icon);
    v("CoinsAmount", CoinsAmount);
    v("Root", Root);
    v("MoneyParticlesTarget", MoneyParticlesTarget);
}

}  // namespace game
