/*
 * Drives the shop window from the gallery's current page: its index gives the item kind, and the
 * kind gives the price, the title and what an unlock asks for. Show activates Root, builds the
 * pages if that has not yet succeeded, subscribes to coin and page changes and redraws; Hide drops
 * both subscriptions. ShopController settles a purchase first and the page only plays it
 * afterwards, so the animation has no say in the result. Button presses arrive as action names
 * through OnUIAction.
 */
#include "ui/UIShopPanel.h"

#include <fmt/format.h>

#include "economy/ShopController.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameHost.h"
#include "framework/ServicesHub.h"
#include "monetisation/AdsService.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISwipeGallery.h"
#include "platform/ui/UIText.h"
#include "ui/ShopUiSupport.h"
#include "ui/UICoinDataView.h"
#include "ui/UIShopItemView.h"
#include "ui/UISwipeGalleryPage.h"

namespace game {

UIShopPanel* UIShopPanel::Instance = nullptr;

namespace {
constexpr const char* kPageTitles[] = {"皮肤", "帽子"};

// Takes the vector by reference and returns addresses of its own elements, not of copies. They
// dangle once that vector is destroyed or reallocated, and the pages find a winner's cell by
// comparing such addresses.
template <class Item>
std::vector<const ShopItemConfig*> Pointers(const std::vector<Item>& items) {
    std::vector<const ShopItemConfig*> out;
    for (const Item& item : items)
        out.push_back(&item);
    return out;
}
}  // namespace

// _isInitialized, the hide callback and both tokens are left at their defaults, so a copy builds
// its own pages and makes its own subscriptions.
UIShopPanel::UIShopPanel(const UIShopPanel& other)
    : ComponentT(other),
      Root(other.Root),
      PrevArrow(other.PrevArrow),
      NextArrow(other.NextArrow),
      GridTemplate(other.GridTemplate),
      ItemTemplate(other.ItemTemplate),
      ItemHatsTemplate(other.ItemHatsTemplate),
      SwipeGallery(other.SwipeGallery),
      Pages(other.Pages),
      UnlockPrice(other.UnlockPrice),
      RewardedAmount(other.RewardedAmount),
      UnlockItemButton(other.UnlockItemButton),
      GetMoreCoinsButton(other.GetMoreCoinsButton),
      Message(other.Message),
      PageTitle(other.PageTitle) {}

void UIShopPanel::Awake() {
    Instance = this;
    if (Root)
        Root->SetActive(false);
}

void UIShopPanel::OnDestroy() {
    TinyPlayerData::OnCurrencyChanged.Unsubscribe(&_currencyToken);
    // Cleared only if it still points here: a panel that woke later has already replaced it and
    // must stay reachable.
    if (Instance == this)
        Instance = nullptr;
}

bool UIShopPanel::IsShown() const {
    return Root && Root->ActiveSelf();
}

// Builds both pages, or returns with _isInitialized still false so that the next Show tries again.
// If the skins were built and loading the hats prefab then threw, the retry does not build the
// skins twice, because a page ignores PopulateItems once it is initialized.
void UIShopPanel::Populate() {
    ShopController* shop = ShopController::Instance;
    if (!shop || Pages.size() < 2 || !Pages[0] || !Pages[1])
        return;
    try {
        platform::Assets& assets = GameHost::Assets();
        const platform::Node& grid = assets.LoadPrefab(GridTemplate.path);
        Pages[0]->PopulateItems(grid, assets.LoadPrefab(ItemTemplate.path),
                                Pointers(shop->Config().Skins));
        Pages[1]->PopulateItems(grid, assets.LoadPrefab(ItemHatsTemplate.path),
                                Pointers(shop->Config().Hats));
    } catch (const std::exception& e) {
        platform::Log::Error("{}: shop pages not built: {}", GetNode().Path(), e.what());
        return;
    }
    // The gallery is initialized after its pages have been filled.
    if (SwipeGallery)
        SwipeGallery->Initialize();
    _isInitialized = true;
}

void UIShopPanel::Show() {
    if (!Root)
        return;
    Root->SetActive(true);
    ShopController* shop = ShopController::Instance;
    if (RewardedAmount && shop)
        RewardedAmount->SetText(fmt::format("+{0}", shop->Config().VideoCoinsAmount));
    // Must come before the refresh calls below: RefreshPurchaseButtonsState does nothing until the
    // pages are built.
    if (!_isInitialized)
        Populate();
    SetMessage("");
    // Dropping the old subscription first keeps a second Show without a Hide from leaving two
    // handlers. The page subscription below gets the same protection from its test for token 0.
    TinyPlayerData::OnCurrencyChanged.Unsubscribe(&_currencyToken);
    _currencyToken =
        TinyPlayerData::OnCurrencyChanged.Subscribe([this](int) { RefreshPurchaseButtonsState(); });
    if (SwipeGallery && _pageToken == 0)
        _pageToken = SwipeGallery->OnPageChanged.Subscribe([this](int i) { OnPageChanged(i); });
    // Items may have been won or worn elsewhere while the shop was closed, so cells built on an
    // earlier opening are brought up to date.
    for (UISwipeGalleryPage* page : Pages) {
        if (page)
            page->RefreshItems();
    }
    RefreshPurchaseButtonsState();
    UpdateArrows();
}

void UIShopPanel::Hide() {
    TinyPlayerData::OnCurrencyChanged.Unsubscribe(&_currencyToken);
    if (SwipeGallery)
        SwipeGallery->OnPageChanged.Unsubscribe(&_pageToken);
    if (Root)
        Root->SetActive(false);
    // Runs last, so the callback finds Root already inactive. It is kept afterwards and runs again
    // on the next Hide.
    if (_onHideCallback)
        _onHideCallback();
}

// Without a gallery the first page counts as current. The negative test comes before the cast,
// since a negative index would turn into a huge unsigned one.
UISwipeGalleryPage* UIShopPanel::CurrentPage() const {
    const int index = SwipeGallery ? SwipeGallery->CurrentPage() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= Pages.size())
        return nullptr;
    return Pages[static_cast<std::size_t>(index)];
}

// Page 0 is skins and whatever other index the gallery reports is hats, so the order of Pages must
// match this and kPageTitles.
ShopItemType UIShopPanel::CurrentKind() const {
    return SwipeGallery && SwipeGallery->CurrentPage() != 0 ? ShopItemType::Hats
                                                            : ShopItemType::Skin;
}

int UIShopPanel::GetCurrentPrice() const {
    ShopController* shop = ShopController::Instance;
    return shop ? shop->GetPrice(CurrentKind()) : 0;
}

// Redraws price, title and button colour for the page shown. Called after whatever can change
// them: opening, a page change, a new balance, a purchase and the end of its draw.
void UIShopPanel::RefreshPurchaseButtonsState() {
    ShopController* shop = ShopController::Instance;
    if (!_isInitialized || !shop)
        return;
    const int price = GetCurrentPrice();
    for (platform::UIText* text : UnlockPrice) {
        if (text)
            text->SetText(fmt::format("{0}", price));
    }
    if (PageTitle)
        PageTitle->SetText(kPageTitles[CurrentKind() == ShopItemType::Hats ? 1 : 0]);
    // The button stays pressable when it cannot buy: a press then says why.
    if (UnlockItemButton) {
        // A balance equal to the price is enough: 100 coins buy at a price of 100, 99 do not.
        const bool can =
            !shop->IsAllItemsPurchased(CurrentKind()) && TinyPlayerData::Coins() >= price;
        if (auto* graphic = UnlockItemButton->GetNode().GetComponent<platform::Graphic>())
            graphic->Color =
                can ? glm::vec4(0.12f, 0.66f, 0.35f, 1.0f) : glm::vec4(0.55f, 0.58f, 0.62f, 1.0f);
    }
}

// With two pages, index 0 gives last = 1, so only the next arrow shows; index 1 shows only the
// previous one. With no gallery both values are 0 and both arrows are hidden.
void UIShopPanel::UpdateArrows() {
    const int index = SwipeGallery ? SwipeGallery->CurrentPage() : 0;
    const int last = SwipeGallery ? SwipeGallery->PageCount() - 1 : 0;
    if (PrevArrow)
        PrevArrow->SetActive(index != 0);
    if (NextArrow)
        NextArrow->SetActive(index < last);
}

// The index passed in is ignored because the refreshes read the gallery themselves. The message
// goes, as it spoke of the page just left.
void UIShopPanel::OnPageChanged(int) {
    SetMessage("");
    RefreshPurchaseButtonsState();
    UpdateArrows();
}

void UIShopPanel::SetMessage(const char* text) {
    if (Message)
        Message->SetText(text);
}

void UIShopPanel::PurchaseRandomItem() {
    ShopController* shop = ShopController::Instance;
    UISwipeGalleryPage* page = CurrentPage();
    // A draw still playing blocks the next purchase, so presses in quick succession cannot spend
    // coins twice during one animation.
    if (!shop || !page || page->IsBusy())
        return;
    // Collected before the unlock, while the winner's cell still looks locked; the draw needs it
    // among the cells that may blink. Only the grid on screen supplies candidates.
    std::vector<UIShopItemView*> cells = page->LockedViewsOnShownGrid();
    std::vector<const ShopItemConfig*> candidates;
    for (UIShopItemView* cell : cells)
        candidates.push_back(cell->Item());
    ShopController::Refusal why = ShopController::Refusal::None;
    const ShopItemConfig* winner = shop->UnlockRandom(CurrentKind(), candidates, &why);
    if (!winner) {
        // A refusal for anything but NothingLocked is reported as too few coins.
        SetMessage(why == ShopController::Refusal::NothingLocked ? ALL_UNLOCKED_TEXT
                                                                 : TOO_FEW_COINS_TEXT);
        platform::Log::Info(
            "shop: unlock refused ({}), no coins taken",
            why == ShopController::Refusal::NothingLocked ? "nothing locked" : "too few coins");
        return;
    }
    SetMessage("");
    CountCoins();
    ShopUiSupport::DressPlayer(*winner, true);
    // The cells are moved into the page, so they must not be used after this call. The buttons are
    // refreshed now for the new balance and again when the draw ends.
    page->PlayDraw(std::move(cells), *winner, [this] { RefreshPurchaseButtonsState(); });
    RefreshPurchaseButtonsState();
}

void UIShopPanel::CountCoins() {
    // The shared counter counts to the new balance; it is told, as every spender tells it.
    if (UICoinDataView* counter = UICoinDataView::Instance())
        counter->OnCurrencyChanged_Handler();
}

void UIShopPanel::G_GetMoreCoins() {
    if (!ServicesHub::Container)
        return;
    AdsService& ads = ServicesHub::Container->Resolve<AdsService>();
    // Reports the click, or the press with no video to show.
    ads.TryShowRewarded(MORE_COINS_PLACEMENT, [this] {
        // The shop is looked up again when the reward arrives instead of being captured at the
        // press. Coins are added before CountCoins, because the counter counts to the balance it
        // finds.
        if (ShopController* shop = ShopController::Instance)
            TinyPlayerData::AddCoins(shop->Config().VideoCoinsAmount);
        CountCoins();
        SetMessage("");
        RefreshPurchaseButtonsState();
    });
}

void UIShopPanel::Update() {
    if (!IsShown() || !GetMoreCoinsButton || !ServicesHub::Container)
        return;
    const bool ready = ServicesHub::Container->Resolve<AdsService>().IsCanShowRewarded();
    // Polled every frame while the shop is shown, but the button is touched only when readiness
    // changes.
    if (GetMoreCoinsButton->Interactable() != ready)
        GetMoreCoinsButton->SetInteractable(ready);
}

void UIShopPanel::G_DoCurrentPageForward() {
    if (SwipeGallery)
        SwipeGallery->Next();
    UpdateArrows();
}

void UIShopPanel::G_DoCurrentPage_Bacward() {
    if (SwipeGallery)
        SwipeGallery->Previous();
    UpdateArrows();
}

bool UIShopPanel::OnUIAction(std::string_view action) {
    if (action == "G_Close")
        Hide();
    else if (action == "G_Unlock")
        PurchaseRandomItem();
    else if (action == "G_GetMoreCoins")
        G_GetMoreCoins();
    else if (action == "G_Forward")
        G_DoCurrentPageForward();
    else if (action == "G_Backward")
        G_DoCurrentPage_Bacward();
    else
        return false;
    // Reached only for a handled name; an unknown action returns false above.
    return true;
}

void UIShopPanel::Reflect(platform::FieldVisitor& v) {
    v("Root", Root);
    v("PrevArrow", PrevArrow);
    v("NextArrow", NextArrow);
    v("GridTemplate", GridTemplate);
    v("ItemTemplate", ItemTemplate);
    v("ItemHatsTemplate", ItemHatsTemplate);
    v("SwipeGallery", SwipeGallery);
    v("Pages", Pages);
    v("UnlockPrice", UnlockPrice);
    v("RewardedAmount", RewardedAmount);
    v("UnlockItemButton", UnlockItemButton);
    v("GetMoreCoinsButton", GetMoreCoinsButton);
    v("Message", Message);
    v("PageTitle", PageTitle);
}

}  // namespace game
