#include "framework/StyleService.h"

#include "economy/TinyPlayerData.h"
#include "framework/AssetLoading.h"
#include "framework/ResourcesService.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingMath.h"

namespace game {

void StyleService::Init() {
    _styleCollection = _resources.GameConfig().StyleConfig;
    UpdateState();
    int id = TinyPlayerData::CurrentStyleID();
    if (_styleCollection.Styles.empty()) {
        platform::Log::Warning(
            "StyleService: the styles collection is empty; levels keep their own look");
        _isReady = true;
        return;
    }
    if (id < 0 || id >= static_cast<int>(_styleCollection.Styles.size()))
        id = 0;
    _style = AssetLoading::LoadAsync<StyleConfig>(_styleCollection.GetStyleConfig(id));
    _style.OnCompleted([this](const platform::AssetHandle<StyleConfig>& h) {
        if (h.Status() == platform::AsyncStatus::Failed) {
            platform::Log::Error("StyleService: style {} did not load: {}", h.Path(), h.Error());
        }
        _isReady = true;
    });
}

int StyleService::NextIndex() const {
    // A saved index outside the collection (tampered, or a shorter collection) starts it over.
    const int id = TinyPlayerData::CurrentStyleID();
    if (id < 0 || id >= static_cast<int>(_styleCollection.Styles.size()) - 1)
        return 0;
    return id + 1;
}

void StyleService::UpdateState() {
    // A count below 0 was not written by the game; it changes the style as 0 does.
    if (TinyPlayerData::LevelLeftToNextStyle() <= 0) {
        TinyPlayerData::SetLevelLeftToNextStyle(_styleCollection.LevelsToNextStyle);
        TinyPlayerData::SetCurrentStyleID(NextIndex());
        if (_next.IsValid() && !_isNextInLoading) {
            _style.Release();
            _style = _next;
            _next.Release();
        }
    }
    if (TinyPlayerData::LevelLeftToNextStyle() == 1 && !_next.IsValid() && !_isNextInLoading &&
        !_styleCollection.Styles.empty()) {
        _isNextInLoading = true;
        auto handle =
            AssetLoading::LoadAsync<StyleConfig>(_styleCollection.GetStyleConfig(NextIndex()));
        handle.OnCompleted([this](const platform::AssetHandle<StyleConfig>& h) {
            _isNextInLoading = false;
            if (!h.IsValid() || h.Status() != platform::AsyncStatus::Succeeded) {
                throw platform::InvalidOperationError("Style operation handler is not valid");
            }
            _next = h;
        });
    }
}

}  // namespace game
