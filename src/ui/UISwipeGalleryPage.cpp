/*
 * Builds a page's cells once and plays the draw of an unlocked item over them. Cells sit two
 * levels below a grid (grid, slot, cell), and the lookups walk that tree instead of keeping a
 * list. PlayDraw starts a routine that blinks locked cells; its normal end, an early exit and
 * OnDisable all meet in FinishDraw, which refreshes the cells and reports back.
 */
#include "ui/UISwipeGalleryPage.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/ShopItemConfig.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISwipeGallery.h"
#include "ui/UIShopItemView.h"

namespace game {

UISwipeGalleryPage::UISwipeGalleryPage(const UISwipeGalleryPage& other)
    : ComponentT(other),
      PageTypeID(other.PageTypeID),
      SmallGallery(other.SmallGallery),
      GridsContainer(other.GridsContainer),
      GridSpacing(other.GridSpacing) {}

void UISwipeGalleryPage::PopulateItems(const platform::Node& gridTemplate,
                                       const platform::Node& itemTemplate,
                                       const std::vector<const ShopItemConfig*>& items) {
    platform::Scene* scene = GetScene();
    if (_isInitialized || !scene || !GridsContainer)
        return;
    // Clears whatever the container already holds, since GridCount and the grid lookups treat each
    // child as a grid. Going from the last child down keeps the remaining indices valid as
    // children go.
    for (std::size_t i = GridsContainer->ChildCount(); i-- > 0;)
        scene->Destroy(GridsContainer->Child(i));
    // Rounds up: 20 items give (20 + 8) / 9 = 3 grids, 9 items give 1 and an empty list gives 0.
    const std::size_t grids = (items.size() + GRID_SIZE - 1) / GRID_SIZE;
    for (std::size_t k = 0; k < grids; ++k) {
        platform::Node* grid = scene->Instantiate(gridTemplate, GridsContainer);
        grid->SetName(fmt::format("Grid{}", k));
        if (auto* rect = grid->GetComponent<platform::RectTransform>())
            rect->SetAnchoredPosition({GridSpacing * static_cast<float>(k), 0.0f});
        for (int j = 0; j < GRID_SIZE; ++j) {
            platform::Node* slot = grid->Find(fmt::format("{}{}", SLOT_PREFIX, j));
            const std::size_t index = k * GRID_SIZE + static_cast<std::size_t>(j);
            if (!slot)
                continue;
            // Slots past the last item are hidden. With 20 items, grid 2 fills slots 0 and 1
            // (items 18 and 19), and slot 2 would be index 20.
            if (index >= items.size()) {
                slot->SetActive(false);
                continue;
            }
            platform::Node* cell = scene->Instantiate(itemTemplate, slot);
            if (auto* view = cell->GetComponent<UIShopItemView>())
                view->Init(items[index]);
        }
    }
    // Initialized only now, when its grids exist.
    if (SmallGallery)
        SmallGallery->Initialize();
    _isInitialized = true;
}

int UISwipeGalleryPage::GridCount() const {
    return GridsContainer ? static_cast<int>(GridsContainer->ChildCount()) : 0;
}

int UISwipeGalleryPage::ShownGridIndex() const {
    return SmallGallery ? SmallGallery->CurrentPage() : 0;
}

platform::Node* UISwipeGalleryPage::ShownGrid() const {
    const int index = ShownGridIndex();
    if (!GridsContainer || index < 0 || index >= GridCount())
        return nullptr;
    return GridsContainer->Child(static_cast<std::size_t>(index));
}

std::vector<UIShopItemView*> UISwipeGalleryPage::ViewsOf(const platform::Node* grid) const {
    std::vector<UIShopItemView*> views;
    if (!grid)
        return views;
    for (std::size_t j = 0; j < grid->ChildCount(); ++j) {
        const platform::Node* slot = grid->Child(j);
        for (std::size_t c = 0; c < slot->ChildCount(); ++c) {
            if (auto* view = slot->Child(c)->GetComponent<UIShopItemView>())
                views.push_back(view);
        }
    }
    return views;
}

// Matches by address, so `item` must be the same catalogue object the cell was given; an equal
// copy is not found. *gridIndex is written only on a match.
UIShopItemView* UISwipeGalleryPage::ViewOf(const ShopItemConfig& item, int* gridIndex) const {
    for (int k = 0; k < GridCount(); ++k) {
        for (UIShopItemView* view : ViewsOf(GridsContainer->Child(static_cast<std::size_t>(k)))) {
            if (view->Item() == &item) {
                *gridIndex = k;
                return view;
            }
        }
    }
    return nullptr;
}

void UISwipeGalleryPage::RefreshItems() {
    for (int k = 0; k < GridCount(); ++k) {
        for (UIShopItemView* view : ViewsOf(GridsContainer->Child(static_cast<std::size_t>(k))))
            view->RefreshView();
    }
}

std::vector<UIShopItemView*> UISwipeGalleryPage::LockedViewsOnShownGrid() const {
    std::vector<UIShopItemView*> locked;
    for (UIShopItemView* view : ViewsOf(ShownGrid())) {
        // Reads what the cell displays, not what the shop records. A cell just unlocked therefore
        // still counts as locked until RefreshView runs on it.
        if (view->Lockedview && view->Lockedview->ActiveSelf())
            locked.push_back(view);
    }
    return locked;
}

void UISwipeGalleryPage::PlayDraw(std::vector<UIShopItemView*> candidates,
                                  const ShopItemConfig& winner, std::function<void()> onFinished) {
    int grid = 0;
    _picked = ViewOf(winner, &grid);
    _onFinished = std::move(onFinished);
    // With no cell for the winner, or the page not visible, there is nothing to animate; the
    // result is still shown and onFinished still runs.
    if (!_picked || !GetNode().ActiveInHierarchy()) {
        FinishDraw();
        return;
    }
    // The winner is shown where it is: its grid comes into view first.
    if (grid != ShownGridIndex() && SmallGallery) {
        SmallGallery->MoveToPage(grid, false);
        // The candidates belong to the grid just left, so only the winner's cell blinks.
        candidates = {_picked};
    }
    _isBusy = true;
    _routine = Routines().StartCoroutine(PickRoutine(std::move(candidates)));
}

// The index rises while the list shrinks, so the loop ends about halfway: 5 cells go 5, 4, 3, 2
// and stop at i = 3 after 3 blinks, or 0.9 s. Erasing a cell keeps it from blinking twice. The
// list is taken by value because the routine must own it across the waits.
platform::Routine UISwipeGalleryPage::PickRoutine(std::vector<UIShopItemView*> candidates) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
        const std::size_t k = pick(_blinks);
        candidates[k]->BlinkLockIcon();
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        co_await platform::WaitSeconds{BLINK_INTERVAL};
    }
    _routine = {};
    FinishDraw();
}

// The busy flag and the picked cell are reset before anyone is told, so a listener may start
// another draw from its callback.
void UISwipeGalleryPage::FinishDraw() {
    _isBusy = false;
    UIShopItemView* picked = _picked;
    _picked = nullptr;
    RefreshItems();
    if (picked && UIShopItemView::OnPicked.HasSubscribers() && picked->Item())
        UIShopItemView::OnPicked.Invoke(*picked->Item());
    // Moved to a local and cleared before the call, so a callback that sets a new _onFinished does
    // not have it wiped.
    if (auto done = std::move(_onFinished)) {
        _onFinished = nullptr;
        done();
    }
}

void UISwipeGalleryPage::G_Forward() {
    if (!_isBusy && SmallGallery)
        SmallGallery->Next();
}

void UISwipeGalleryPage::G_Backward() {
    if (!_isBusy && SmallGallery)
        SmallGallery->Previous();
}

void UISwipeGalleryPage::OnDisable() {
    if (!_isBusy)
        return;
    // Stopped before finishing, or the routine could resume later and finish the draw a second
    // time.
    Routines().StopCoroutine(_routine);
    _routine = {};
    FinishDraw();
}

void UISwipeGalleryPage::Reflect(platform::FieldVisitor& v) {
    v("PageTypeID", PageTypeID);
    v("SmallGallery", SmallGallery);
    v("GridsContainer", GridsContainer);
    v("GridSpacing", GridSpacing);
}

}  // namespace game
