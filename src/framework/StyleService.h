#pragma once
// Which level style is current, how many won levels until the next, and the loads: the
// current style at start-up, the next one preloaded a level before it is needed.
//
// The service holds every load it starts until it completes: a load released by everyone
// before it finishes is dropped by the asset store, and its completion never runs.
#include <string>

#include "framework/IService.h"
#include "framework/configs/StyleConfig.h"
#include "framework/configs/StylesCollection.h"
#include "platform/assets/AssetHandle.h"

namespace game {

class ResourcesService;

class StyleService : public IService {
public:
    explicit StyleService(ResourcesService& resources) : _resources(resources) {}
    void Init() override;
    // Advances the style when the counter ran out; starts the preload one level before.
    // Called before each level is styled.
    void UpdateState();

    const StyleConfig* Style() const { return _style.Result(); }
    bool IsReady() const { return _isReady; }
    bool IsNextHeld() const { return _next.IsValid(); }
    bool IsNextInLoading() const { return _isNextInLoading; }
    // The index in the collection of the style shown now (it lags the stored index while a
    // switch waits for its preload), and its name: the asset's file name; -1 and empty
    // before the first load completed.
    int StyleIndex() const { return Style() ? _styleIndex : -1; }
    std::string StyleName() const;
    // The style the switch after this one will show (for the menu's next-style icon).
    const StyleConfig* NextStyle() const { return _next.Result(); }

private:
    int NextIndex() const;

    ResourcesService& _resources;
    StylesCollection _styleCollection;
    platform::AssetHandle<StyleConfig> _style;
    int _styleIndex = -1;
    platform::AssetHandle<StyleConfig> _next;
    int _nextIndex = -1;
    // The preload under way, held so that the store completes it.
    platform::AssetHandle<StyleConfig> _loading;
    bool _isNextInLoading = false;
    bool _isReady = false;
};

}  // namespace game
