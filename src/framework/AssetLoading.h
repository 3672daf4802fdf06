#pragma once
// Asynchronous loads of assets named by reference, through the host's asset store.
#include "framework/GameHost.h"
#include "framework/configs/AssetReference.h"
#include "platform/assets/Assets.h"

namespace game {

struct AssetLoading {
    template <class T>
    static platform::AssetHandle<T> LoadAsync(const AssetReference& ref) {
        return GameHost::Assets().LoadAsync<T>(ref.path);
    }
};

}  // namespace game
