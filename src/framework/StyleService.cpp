/*
 * Rotates the level look through a list of styles, keeping the position in the player's stored
 * data and the assets in three handles: shown, ready and loading. Init lets UpdateState settle the
 * stored index before it loads the current style; later UpdateState calls switch styles or begin a
 * preload. The stored index moves as soon as the counter runs out, while the shown style moves
 * only when a preload is ready.
 */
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
    if (_styleCollection.Styles.empty()) {
        platform::Log::Warning(
            "StyleService: the styles collection is empty; levels keep their own look");
        _isReady = true;
        return;
    }
    // Runs before the index is read: if the counter had already run out, the stored index advances
    // first and the load below fetches the new style, not the old one.
    UpdateState();
    int id = TinyPlayerData::CurrentStyleID();
    if (id < 0 || id >= static_cast<int>(_styleCollection.Styles.size())) {
        platform::Log::Warning(
            "StyleService: stored style index {} is outside the {} styles; "
            "starting at the first",
            id, _styleCollection.Styles.size());
        id = 0;
        TinyPlayerData::SetCurrentStyleID(0);
    }
    _styleIndex = id;
    _style = AssetLoading::LoadAsync<StyleConfig>(_styleCollection.GetStyleConfig(id));
    _style.OnCompleted([this](const platform::AssetHandle<StyleConfig>& h) {
        if (h.Status() == platform::AsyncStatus::Failed) {
            platform::Log::Error("StyleService: style {} did not load: {}", h.Path(), h.Error());
        }
        // Set after a failed load too, so a style that cannot load does not keep the service
        // unready.
        _isReady = true;
    });
}

std::string StyleService::StyleName() const {
    if (!Style())
        return {};
    const std::string& path = _style.Path();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int StyleService::NextIndex() const {
    // A saved index outside the collection (tampered, or a shorter collection) starts it over.
    const int id = TinyPlayerData::CurrentStyleID();
    // The last style wraps to the first: with 3 styles, index 1 gives 2, and index 2 gives 0.
    if (id < 0 || id >= static_cast<int>(_styleCollection.Styles.size()) - 1)
        return 0;
    return id + 1;
}

void StyleService::UpdateState() {
    if (_styleCollection.Styles.empty())
        return;
    // A count below 0 was not written by the game; it changes the style as 0 does.
    if (TinyPlayerData::LevelLeftToNextStyle() <= 0) {
        TinyPlayerData::SetLevelLeftToNextStyle(_styleCollection.LevelsToNextStyle);
        TinyPlayerData::SetCurrentStyleID(NextIndex());
        // A preload still running is not switched to: it lands in the next slot and is
        // shown at the following switch.
        if (_next.IsValid()) {
            // The old style is let go before its handle is overwritten. Emptying _next afterwards
            // lets the test below start another preload.
            _style.Release();
            _style = _next;
            _styleIndex = _nextIndex;
            _next.Release();
            _nextIndex = -1;
        }
    }
    if (TinyPlayerData::LevelLeftToNextStyle() == 1 && !_next.IsValid() && !_isNextInLoading) {
        _isNextInLoading = true;
        // Captured with the load, because the stored index may advance before it completes; the
        // asset and its index still match then.
        const int index = NextIndex();
        _loading = AssetLoading::LoadAsync<StyleConfig>(_styleCollection.GetStyleConfig(index));
        _loading.OnCompleted([this, index](const platform::AssetHandle<StyleConfig>& h) {
            // Cleared ahead of the failure check, so a later call with one level left can try
            // again.
            _isNextInLoading = false;
            _loading.Release();
            if (!h.IsValid() || h.Status() != platform::AsyncStatus::Succeeded) {
                platform::Log::Error("StyleService: style {} did not load: {}", h.Path(),
                                     h.Error());
                throw platform::InvalidOperationError("Style operation handler is not valid");
            }
            _next = h;
            _nextIndex = index;
        });
    }
}

}  // namespace game
