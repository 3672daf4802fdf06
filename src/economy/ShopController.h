#pragma once
// The shop's model: the catalogue (Hats then Skins, by name), what the player owns, what the
// snake wears, the unlock prices, the gift rotation and the levels' hat offers. Everything
// it knows is in the player data; it keeps only the owned list it read at Init.
//
// Every acquisition is one commit of the player data (PlayerDataCommit): the coins paid, the
// owned-items record, the counter that prices the next unlock and the worn item reach the
// disk together, so a crash keeps either the whole purchase or none of it. The random unlock
// chooses its item and commits at once; the blinking draw the shop panel shows afterwards is
// only its picture.
//
// A scene component of the game scene: `Instance` is set when it wakes, and it reads its
// configuration from the resources service on first use (tests hand one to Init).
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ShopConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class ShopController : public platform::ComponentT<ShopController> {
public:
    static constexpr const char* kTypeName = "ShopController";
    static constexpr const char* ITEMS_MEMBER = "Items";
    // Seed of the unlock draw unless a test or a replay sets one: never the clock.
    static constexpr unsigned DEFAULT_SEED = 1405u;

    // The shop of the running game, or null (tests without one, tools).
    static ShopController* Instance;
    // The level carries a hat offer (its pickup found a hat to promote).
    static bool IsHaveHatOnLevel;
    // The offered hat the snake ran into on this level, or null.
    static const ShopHatItemConfig* PickedHatItem;

    // Every acquisition: the item, the coins paid (0 for a gift or a promoted hat) and the
    // balance after it. Raised after the commit.
    static platform::Event<const ShopItemConfig&, int, int> OnPurchased;
    // The worn item of a kind changed: the kind and the new item's name (empty: no hat).
    static platform::Event<ShopItemType, const std::string&> OnWorn;

    ShopController() = default;
    ShopController(const ShopController& other) : ComponentT(other) {}
    ~ShopController() override;

    void Awake() override;
    void OnDestroy() override;

    // Once: builds the catalogue, reads the owned items, and on the first start owns and
    // wears the default skin. `config` null: the resources service's (it must outlive this).
    void Init(const ShopConfig* config = nullptr);
    bool IsInitialized() const { return _isInitialized; }
    // Whether it can answer now: initialised, or its configuration is there to read (the
    // scene's UI wakes before the services exist).
    bool IsAvailable() const;
    const ShopConfig& Config();

    // The catalogue's item of that name, or null.
    const ShopItemConfig* Find(std::string_view name);
    const std::vector<const ShopItemConfig*>& PurchasedItems();

    // Adds the item to the owned list and writes the record (in the caller's commit when
    // one is open). Taking the current gift moves the gift on.
    void Purchase(const ShopItemConfig* item, bool resetGiftProgress);
    bool IsPurchased(const ShopItemConfig* item);
    bool IsAllItemsPurchased(ShopItemType type);
    int GetHatsPrice();
    int GetSkinsPrice();
    int GetPrice(ShopItemType type);

    // Wears an owned item: a skin replaces the skin; a hat is put on, or taken off when it
    // is worn already. Returns whether the worn item changed.
    bool Pick(const ShopItemConfig& item);
    // The worn skin and hat, or null (an unknown saved name reads as none, with a warning).
    const ShopSkinItemConfig* WornSkin();
    const ShopHatItemConfig* WornHat();
    bool IsWorn(const ShopItemConfig& item);

    // The random unlock of a kind, all in one commit: the price is paid, a uniformly random
    // locked item among `candidates` (all locked items of the kind when empty) is owned and
    // worn, and the kind's counter rises. Null, with nothing taken, when no item of the kind
    // is locked or the coins do not reach the price (`refusal` says which).
    enum class Refusal { None, NothingLocked, TooFewCoins };
    const ShopItemConfig* UnlockRandom(ShopItemType type,
                                       const std::vector<const ShopItemConfig*>& candidates = {},
                                       Refusal* refusal = nullptr);
    void SetSeed(unsigned seed) { _random.seed(seed); }

    // Gifts.
    float GetGiftProgress();
    bool HasGifts();
    bool IsGiftReady();
    const ShopSkinItemConfig* GetCurrentGiftConfig();
    void TryPickAnotherGiftID();
    // One won level towards the gift (nothing once every gift is owned).
    void AddGiftProgress();
    // Owns and wears the current gift, in one commit.
    void TakeGift();
    void SkipGif();
    static int GiftProgress();
    static void SetGiftProgress(int value);
    static int GiftID();
    static void SetGiftID(int value);

    // Hat offers.
    int CurrentHatIndex();
    void SetCurrentHatIndex(int value);
    const ShopHatItemConfig* GetActualHatConfig();
    void SkipActualHatConfig();
    // Keeps the picked hat of this level: owned, worn and counted, in one commit; the offer
    // moves on. Nothing without a picked hat.
    void KeepPickedHat();
    // The level's offer is over (a new attempt, a lost level).
    static void ClearLevelOffer();

private:
    void EnsureInit();
    void ReadPurchases(const std::string& json);
    void WritePurchases();
    void Wear(const ShopItemConfig& item);
    void TakeOffHat();
    void RaisePurchased(const ShopItemConfig& item, int price);

    const ShopConfig* _config = nullptr;
    std::vector<const ShopItemConfig*> _map;
    std::vector<const ShopItemConfig*> _purchsedItems;
    std::mt19937 _random{DEFAULT_SEED};
    bool _isInitialized = false;
};

}  // namespace game
