/*
 * Runs the shop: which items are owned and worn, what the next unlock costs, and which gift skin
 * and level hat are offered next. Init builds a name lookup over the configuration and reads the
 * owned items from the saved record; most calls trigger it on first use. Items are handled as
 * pointers into that configuration and compared by address, while the save holds only names, which
 * Find turns back into pointers. Each acquisition changes the player data inside one
 * PlayerDataCommit, and the events are raised after it has closed.
 */
#include "economy/ShopController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "economy/PlayerDataCommit.h"
#include "economy/TinyPlayerData.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "platform/assets/JsonText.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace game {

ShopController* ShopController::Instance = nullptr;
bool ShopController::IsHaveHatOnLevel = false;
const ShopHatItemConfig* ShopController::PickedHatItem = nullptr;
platform::Event<const ShopItemConfig&, int, int> ShopController::OnPurchased;
platform::Event<ShopItemType, const std::string&> ShopController::OnWorn;

namespace {
// Compares addresses, so both sides must refer to the entries of the configuration itself; a
// copied item would never match. An empty list counts as all owned.
template <class Item>
bool AllOwned(const std::vector<Item>& items, const std::vector<const ShopItemConfig*>& owned) {
    return std::all_of(items.begin(), items.end(), [&](const Item& item) {
        return std::find(owned.begin(), owned.end(), &item) != owned.end();
    });
}

// With a table of three prices, counter 2 gives the third one, and counter 3 or a negative counter
// gives maxPrice.
int PriceFrom(const std::vector<int>& table, int counter, int maxPrice) {
    if (counter >= 0 && static_cast<std::size_t>(counter) < table.size())
        return table[static_cast<std::size_t>(counter)];
    return maxPrice;
}
}  // namespace

// The level's offer points into this shop's configuration: it goes with the shop.
ShopController::~ShopController() {
    // A shop that is no longer the current one must not clear the offer of the shop that took its
    // place. After OnDestroy this does nothing more.
    if (Instance == this) {
        Instance = nullptr;
        ClearLevelOffer();
    }
}

void ShopController::Awake() {
    Instance = this;
    ClearLevelOffer();
}

void ShopController::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        ClearLevelOffer();
    }
}

// An uninitialized shop reads its configuration from the container; with neither, each call that
// goes through EnsureInit throws.
bool ShopController::IsAvailable() const {
    return _isInitialized || ServicesHub::Container != nullptr;
}

void ShopController::EnsureInit() {
    if (!_isInitialized)
        Init();
}

const ShopConfig& ShopController::Config() {
    EnsureInit();
    return *_config;
}

// Keeps the pointer and takes addresses of the entries in Hats and Skins, so the configuration
// must outlive the shop and those lists must not change afterwards. A second call does nothing,
// even with another configuration.
void ShopController::Init(const ShopConfig* config) {
    if (_isInitialized)
        return;
    if (!config) {
        if (!ServicesHub::Container)
            throw platform::InvalidOperationError("the shop has no configuration to read");
        config = &ServicesHub::Container->Resolve<ResourcesService>().ShopConfig();
    }
    _config = config;
    // Set before the steps below, because Purchase and IsPurchased call EnsureInit and would
    // otherwise enter Init again.
    _isInitialized = true;
    _map.clear();
    // Hats first, then skins; the first item of a name wins.
    auto add = [this](const ShopItemConfig& item) {
        if (!Find(item.Name))
            _map.push_back(&item);
        else
            platform::Log::Warning("shop: a second item named \"{}\" is left out", item.Name);
    };
    for (const ShopHatItemConfig& hat : _config->Hats)
        add(hat);
    for (const ShopSkinItemConfig& skin : _config->Skins)
        add(skin);
    _purchsedItems.clear();

    const std::string json = TinyPlayerData::PurchasesJSON();
    // An empty record is taken as a first start. When the default skin is found, Purchase writes a
    // record, so later starts skip this branch and keep their gift values.
    if (json.empty()) {
        const ShopItemConfig* defaultSkin = Find(_config->DefaultSkin);
        // The commit inside Purchase joins this one, so the worn skin, the owned record and the
        // gift values reach the disk in one save.
        PlayerDataCommit firstStart;
        if (defaultSkin) {
            TinyPlayerData::SetSelectedSkinName(defaultSkin->Name);
            Purchase(defaultSkin, false);
        }
        SetGiftID(0);
        SetGiftProgress(0);
        firstStart.Commit();
        return;
    }
    ReadPurchases(json);
}

// Fills only the list in memory and leaves the saved record as it is. Names skipped here drop out
// of the save at the next Purchase, which writes the record anew from that list.
void ShopController::ReadPurchases(const std::string& json) {
    // Saved data is outside data: bounded in size and depth before any value is built.
    nlohmann::json record;
    // When parsing fails, the record stays null, fails the is_object test and ends up as "no owned
    // items" instead of stopping the game.
    try {
        record = platform::JsonText::Parse(json, "player data key PurchasesJSON", false);
    } catch (const platform::DataError& e) {
        platform::Log::Warning("{}", e.what());
    }
    const nlohmann::json* items = nullptr;
    if (record.is_object()) {
        auto it = record.find(ITEMS_MEMBER);
        if (it != record.end() && it->is_array())
            items = &*it;
    }
    if (!items) {
        platform::Log::Warning(
            "player data: key \"{}\" holds no owned-items record; only the "
            "default skin is owned until the next acquisition",
            TinyPlayerData::PURCHASES_JSON_KEY);
    } else {
        for (const nlohmann::json& name : *items) {
            const ShopItemConfig* item = name.is_string() ? Find(name.get<std::string>()) : nullptr;
            if (!item) {
                // An item taken out of the catalogue (or a tampered record): the rest is kept.
                platform::Log::Warning("player data: key \"{}\": unknown shop item {} skipped",
                                       TinyPlayerData::PURCHASES_JSON_KEY, name.dump());
                continue;
            }
            // A name that stands twice in the record is added once.
            if (!IsPurchased(item))
                _purchsedItems.push_back(item);
        }
    }
    // The default skin is every player's, whatever the record says.
    if (const ShopItemConfig* defaultSkin = Find(_config->DefaultSkin);
        defaultSkin && !IsPurchased(defaultSkin)) {
        _purchsedItems.insert(_purchsedItems.begin(), defaultSkin);
    }
}

// Does not call EnsureInit, because Init itself uses it while filling _map. Before that the map is
// empty and each name gives null, so callers initialize first.
const ShopItemConfig* ShopController::Find(std::string_view name) {
    if (name.empty())
        return nullptr;
    for (const ShopItemConfig* item : _map) {
        if (item->Name == name)
            return item;
    }
    return nullptr;
}

const std::vector<const ShopItemConfig*>& ShopController::PurchasedItems() {
    EnsureInit();
    return _purchsedItems;
}

// Gives the item without charging for it; the price is UnlockRandom's business. An item already
// owned is not listed twice. Called on its own it saves by itself, inside another commit it leaves
// the save to that one.
void ShopController::Purchase(const ShopItemConfig* item, bool resetGiftProgress) {
    EnsureInit();
    if (!item)
        return;
    PlayerDataCommit purchase;
    if (!IsPurchased(item))
        _purchsedItems.push_back(item);
    // A skin won by a random unlock can also be the current gift. While another gift is still
    // unowned, the saved index still names the skin just added, so the match is found and the
    // index moves on.
    const ShopSkinItemConfig* gift = GetCurrentGiftConfig();
    if (gift && gift->Name == item->Name) {
        if (resetGiftProgress)
            SetGiftProgress(0);
        if (HasGifts())
            TryPickAnotherGiftID();
        else
            SetGiftProgress(0);
    }
    WritePurchases();
    purchase.Commit();
}

// Writes the complete list each time, in the order of _purchsedItems. Its caller holds a commit
// open, so the record is saved together with the gift changes.
void ShopController::WritePurchases() {
    nlohmann::json names = nlohmann::json::array();
    for (const ShopItemConfig* item : _purchsedItems)
        names.push_back(item->Name);
    nlohmann::json record = nlohmann::json::object();
    record[ITEMS_MEMBER] = std::move(names);
    TinyPlayerData::SetPurchasesJSON(record.dump());
}

// Null is never owned, so a failed Find can be passed in directly.
bool ShopController::IsPurchased(const ShopItemConfig* item) {
    EnsureInit();
    return item &&
           std::find(_purchsedItems.begin(), _purchsedItems.end(), item) != _purchsedItems.end();
}

bool ShopController::IsAllItemsPurchased(ShopItemType type) {
    EnsureInit();
    switch (type) {
        case ShopItemType::Hats:
            return AllOwned(_config->Hats, _purchsedItems);
        case ShopItemType::Skin:
            return AllOwned(_config->Skins, _purchsedItems);
    }
    throw std::invalid_argument(
        "There is no item with type: " + std::to_string(static_cast<int>(type)) + " in config");
}

// The price follows a counter, not the number of hats owned. KeepPickedHat raises that counter
// too, so a hat kept for free moves the next one to the following price in the table.
int ShopController::GetHatsPrice() {
    return PriceFrom(Config().UnlockHatsPrices, TinyPlayerData::HatsPurchaseCounter(),
                     Config().MaxUnlockRandomPrice);
}

// UnlockRandom and TakeGift raise this counter; the default skin given by Init does not.
int ShopController::GetSkinsPrice() {
    return PriceFrom(Config().UnlockRandomPrices, TinyPlayerData::SkinsPurchaseCounter(),
                     Config().MaxUnlockRandomPrice);
}

int ShopController::GetPrice(ShopItemType type) {
    return type == ShopItemType::Hats ? GetHatsPrice() : GetSkinsPrice();
}

// Falls back to the default skin when the saved name is unknown or belongs to a hat, without
// changing the saved name. Null comes back only when the default is not a skin of the catalogue
// either.
const ShopSkinItemConfig* ShopController::WornSkin() {
    EnsureInit();
    const std::string name = TinyPlayerData::SelectedSkinName();
    const ShopItemConfig* item = Find(name);
    if (!item && !name.empty()) {
        platform::Log::Warning("player data: key \"{}\": unknown skin \"{}\"; the default is worn",
                               TinyPlayerData::SELECTED_SKIN_KEY, name);
    }
    if (!item || item->Type() != ShopItemType::Skin)
        item = Find(_config->DefaultSkin);
    return item && item->Type() == ShopItemType::Skin ? static_cast<const ShopSkinItemConfig*>(item)
                                                      : nullptr;
}

const ShopHatItemConfig* ShopController::WornHat() {
    EnsureInit();
    const std::string name = TinyPlayerData::SelectedHatName();
    const ShopItemConfig* item = Find(name);
    if (!name.empty() && (!item || item->Type() != ShopItemType::Hats)) {
        platform::Log::Warning("player data: key \"{}\": unknown hat \"{}\"; no hat is worn",
                               TinyPlayerData::SELECTED_HAT_KEY, name);
        return nullptr;
    }
    // The item is either null, for an empty name, or a hat, as the test above has returned for the
    // rest; that makes the cast valid.
    return static_cast<const ShopHatItemConfig*>(item);
}

bool ShopController::IsWorn(const ShopItemConfig& item) {
    const ShopItemConfig* worn = item.Type() == ShopItemType::Hats
                                     ? static_cast<const ShopItemConfig*>(WornHat())
                                     : static_cast<const ShopItemConfig*>(WornSkin());
    return worn == &item;
}

// Does not check ownership: Pick tests it first, and the other callers have just called Purchase.
void ShopController::Wear(const ShopItemConfig& item) {
    if (item.Type() == ShopItemType::Hats)
        TinyPlayerData::SetSelectedHatName(item.Name);
    else
        TinyPlayerData::SetSelectedSkinName(item.Name);
}

void ShopController::TakeOffHat() {
    TinyPlayerData::SetSelectedHatName("");
}

// A skin can only be replaced by another, so picking the worn one changes nothing and gives false.
// A hat toggles: picking the worn one takes it off.
bool ShopController::Pick(const ShopItemConfig& item) {
    if (!IsPurchased(&item))
        return false;
    if (item.Type() == ShopItemType::Skin) {
        if (IsWorn(item))
            return false;
        Wear(item);
        if (OnWorn.HasSubscribers())
            OnWorn.Invoke(ShopItemType::Skin, item.Name);
        return true;
    }
    // Read before the change, since IsWorn would give the opposite answer by the time the event is
    // raised.
    const bool worn = IsWorn(item);
    if (worn)
        TakeOffHat();
    else
        Wear(item);
    if (OnWorn.HasSubscribers())
        OnWorn.Invoke(ShopItemType::Hats, worn ? std::string() : item.Name);
    return true;
}

// Call it after the purchase's commit, so that subscribers see the final coin balance. It raises
// OnWorn as well because each caller has also put the item on.
void ShopController::RaisePurchased(const ShopItemConfig& item, int price) {
    if (OnPurchased.HasSubscribers())
        OnPurchased.Invoke(item, price, TinyPlayerData::Coins());
    if (OnWorn.HasSubscribers())
        OnWorn.Invoke(item.Type(), item.Name);
}

// Picks one locked item of the type with equal chances, takes the price and puts the item on. The
// candidates are preferred; the whole catalogue is used only when none of them is locked. Null
// means nothing was changed, and the refusal, if asked for, tells why.
const ShopItemConfig* ShopController::UnlockRandom(
    ShopItemType type, const std::vector<const ShopItemConfig*>& candidates, Refusal* refusal) {
    EnsureInit();
    std::vector<const ShopItemConfig*> locked;
    // Candidates may contain nulls, owned items or the other type. Repeats are dropped too, as an
    // item listed twice would be drawn twice as often.
    auto consider = [&](const ShopItemConfig* item) {
        if (item && item->Type() == type && !IsPurchased(item) &&
            std::find(locked.begin(), locked.end(), item) == locked.end())
            locked.push_back(item);
    };
    if (!candidates.empty()) {
        for (const ShopItemConfig* item : candidates)
            consider(item);
    }
    // The shown cells may all be owned while another grid still has a locked item.
    if (locked.empty()) {
        // Goes through Find, so a second entry with the same name leads to the first one, the only
        // one that can be owned.
        if (type == ShopItemType::Hats)
            for (const ShopHatItemConfig& hat : _config->Hats)
                consider(Find(hat.Name));
        else
            for (const ShopSkinItemConfig& skin : _config->Skins)
                consider(Find(skin.Name));
    }
    const int price = GetPrice(type);
    Refusal why = Refusal::None;
    // Checked before the coins: a player with everything unlocked and no money gets NothingLocked.
    if (locked.empty())
        why = Refusal::NothingLocked;
    else if (TinyPlayerData::Coins() < price)
        why = Refusal::TooFewCoins;
    if (refusal)
        *refusal = why;
    if (why != Refusal::None)
        return nullptr;

    // Both bounds are included, so three locked items draw from 0 to 2. The list is not empty
    // here; otherwise size() - 1 would wrap around.
    std::uniform_int_distribution<std::size_t> pick(0, locked.size() - 1);
    const ShopItemConfig* winner = locked[pick(_random)];
    {
        PlayerDataCommit purchase;
        // Inside the commit, so the price and the item are saved or put back in the store
        // together.
        TinyPlayerData::AddCoins(-price);
        Purchase(winner, false);
        Wear(*winner);
        if (type == ShopItemType::Hats)
            TinyPlayerData::SetHatsPurchaseCounter(TinyPlayerData::HatsPurchaseCounter() + 1);
        else
            TinyPlayerData::SetSkinsPurchaseCounter(TinyPlayerData::SkinsPurchaseCounter() + 1);
        purchase.Commit();
    }
    // Passes the price read earlier. With prices 100 and 200 and a counter of 0, the player paid
    // 100, while GetPrice would now say 200.
    RaisePurchased(*winner, price);
    return winner;
}

// --- gifts ---

int ShopController::GiftProgress() {
    // A negative saved value reads as no progress.
    return std::max(0, TinyPlayerData::GetInt(TinyPlayerData::GIFT_PROGRESS_KEY, 0));
}

void ShopController::SetGiftProgress(int value) {
    TinyPlayerData::SetInt(TinyPlayerData::GIFT_PROGRESS_KEY, value);
}

int ShopController::GiftID() {
    return TinyPlayerData::GetInt(TinyPlayerData::GIFT_ID_KEY, 0);
}

void ShopController::SetGiftID(int value) {
    TinyPlayerData::SetInt(TinyPlayerData::GIFT_ID_KEY, value);
}

// With a target of 5, three won levels give 0.6 and seven give 1. A target of 0 or less gives 1
// without dividing, which agrees with IsGiftReady.
float ShopController::GetGiftProgress() {
    const int target = Config().GiftCompleteLevelsTarget;
    if (target <= 0)
        return 1.0f;
    return std::clamp(static_cast<float>(GiftProgress()) / static_cast<float>(target), 0.0f, 1.0f);
}

// Gift names missing from the catalogue are passed over, so they do not count as gifts left to
// give.
bool ShopController::HasGifts() {
    for (const std::string& name : Config().SkinsGifts) {
        const ShopItemConfig* gift = Find(name);
        if (gift && !IsPurchased(gift))
            return true;
    }
    return false;
}

// Looks at the progress alone; GetCurrentGiftConfig tells whether there is still a gift to give.
bool ShopController::IsGiftReady() {
    return GiftProgress() >= Config().GiftCompleteLevelsTarget;
}

// Not a pure read: an index outside the list is replaced in the player data. HasGifts being true
// also means the list is not empty, so there is a valid index to fall back on.
const ShopSkinItemConfig* ShopController::GetCurrentGiftConfig() {
    const auto& gifts = Config().SkinsGifts;
    // Every gift owned: there is none to give (not an owned one again).
    if (!HasGifts())
        return nullptr;
    const int last = static_cast<int>(gifts.size()) - 1;
    // A saved index outside the list (a shorter list, a tampered value) starts it again.
    if (GiftID() > last || GiftID() < 0)
        TryPickAnotherGiftID();
    const ShopItemConfig* gift = Find(gifts[static_cast<std::size_t>(GiftID())]);
    return gift && gift->Type() == ShopItemType::Skin ? static_cast<const ShopSkinItemConfig*>(gift)
                                                      : nullptr;
}

// Keeps the index if its gift is unowned, otherwise searches forward and then from the start. With
// four gifts, index 2 and only gift 1 unowned, it tries 2, 3 and 0 and stops at 1. If all are
// owned, the index stays.
void ShopController::TryPickAnotherGiftID() {
    const auto& gifts = Config().SkinsGifts;
    if (gifts.empty())
        return;
    const int count = static_cast<int>(gifts.size());
    int id = GiftID();
    if (id > count - 1 || id < 0) {
        id = 0;
        SetGiftID(0);
    }
    auto owned = [&](int i) { return IsPurchased(Find(gifts[static_cast<std::size_t>(i)])); };
    if (!owned(id))
        return;
    for (int i = id; i < count; ++i) {
        if (!owned(i)) {
            SetGiftID(i);
            return;
        }
    }
    for (int i = 0; i < id; ++i) {
        if (!owned(i)) {
            SetGiftID(i);
            return;
        }
    }
}

// Progress is not capped at the target, so further wins before the gift is taken keep adding to
// it.
void ShopController::AddGiftProgress() {
    if (HasGifts())
        SetGiftProgress(GiftProgress() + 1);
}

void ShopController::TakeGift() {
    // Fetched before Purchase, which can move the gift index; the pointer keeps naming the gift
    // being given. Whether enough levels were won is left to the caller.
    const ShopSkinItemConfig* gift = GetCurrentGiftConfig();
    if (!gift)
        return;
    {
        PlayerDataCommit take;
        Purchase(gift, true);
        Wear(*gift);
        TinyPlayerData::SetSkinsPurchaseCounter(TinyPlayerData::SkinsPurchaseCounter() + 1);
        take.Commit();
    }
    RaisePurchased(*gift, 0);
}

void ShopController::SkipGif() {
    PlayerDataCommit skip;
    // May step past the end, which TryPickAnotherGiftID corrects: with three gifts, index 2
    // becomes 3, then 0, then the next unowned gift. If only one is unowned, the search comes back
    // to it.
    SetGiftID(GiftID() + 1);
    SetGiftProgress(0);
    TryPickAnotherGiftID();
    skip.Commit();
}

// --- hat offers ---

int ShopController::CurrentHatIndex() {
    return TinyPlayerData::GetInt(TinyPlayerData::CURRENT_HAT_INDEX_KEY, 0);
}

void ShopController::SetCurrentHatIndex(int value) {
    TinyPlayerData::SetInt(TinyPlayerData::CURRENT_HAT_INDEX_KEY, value);
}

// Returns the hat at the saved index if it is locked, else the next locked one, wrapping at the
// end. The index found is stored, so repeated calls offer the same hat until it is owned or
// skipped. Null means no hat is left to offer.
const ShopHatItemConfig* ShopController::GetActualHatConfig() {
    const auto& hats = Config().Hats;
    const int count = static_cast<int>(hats.size());
    if (count == 0)
        return nullptr;
    auto hatAt = [&](int i) { return &hats[static_cast<std::size_t>(i)]; };
    auto locked = [&](int i) {
        const ShopItemConfig* item = Find(hats[static_cast<std::size_t>(i)].Name);
        // The address test leaves out an entry whose name an earlier item already has, because
        // Find leads to that earlier item.
        return item == hatAt(i) && !IsPurchased(item);
    };
    int i = CurrentHatIndex();
    // A saved index outside the list reads as the first hat.
    if (i < 0 || i >= count) {
        i = 0;
        SetCurrentHatIndex(0);
    }
    if (locked(i))
        return hatAt(i);
    for (int j = i + 1; j < count; ++j) {
        if (locked(j)) {
            SetCurrentHatIndex(j);
            return hatAt(j);
        }
    }
    for (int k = 0; k < i; ++k) {
        if (locked(k)) {
            SetCurrentHatIndex(k);
            return hatAt(k);
        }
    }
    return nullptr;
}

// With three hats, index 2 goes back to 0. Owned hats need no check here, as GetActualHatConfig
// steps over them.
void ShopController::SkipActualHatConfig() {
    const int next = CurrentHatIndex() + 1;
    SetCurrentHatIndex(next >= static_cast<int>(Config().Hats.size()) ? 0 : next);
}

void ShopController::KeepPickedHat() {
    // A local copy, because PickedHatItem is cleared before RaisePurchased needs the hat. The
    // clearing also makes a second call do nothing, so the counter rises once per hat.
    const ShopHatItemConfig* hat = PickedHatItem;
    if (!hat)
        return;
    {
        PlayerDataCommit keep;
        Purchase(hat, false);
        Wear(*hat);
        TinyPlayerData::SetHatsPurchaseCounter(TinyPlayerData::HatsPurchaseCounter() + 1);
        PickedHatItem = nullptr;
        SkipActualHatConfig();
        keep.Commit();
    }
    RaisePurchased(*hat, 0);
}

// Drops only the offer in memory; the saved hat index stays, and GetActualHatConfig goes on from
// it.
void ShopController::ClearLevelOffer() {
    IsHaveHatOnLevel = false;
    PickedHatItem = nullptr;
}

}  // namespace game
