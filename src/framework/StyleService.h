#pragma once
// Which level style is current, how many won levels until the next, and the loads: the
// current style at start-up, the next one preloaded a level before it is needed.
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
    void UpdateState();

    const StyleConfig* Style() const { return _style.Result(); }
    bool IsReady() const { return _isReady; }
    bool IsNextHeld() const { return _next.IsValid(); }

private:
    int NextIndex() const;

    ResourcesService& _resources;
    StylesCollection _styleCollection;
    platform::AssetHandle<StyleConfig> _style;
    platform::AssetHandle<StyleConfig> _next;
    bool _isNextInLoading = false;
    bool _isReady = false;
};

}  // namespace game
