#pragma once
// Scene reload: loads the build's first scene at once, replacing the current one.
#include "framework/IService.h"

namespace game {

class SceneMangerService : public IService {
public:
    void Init() override {}
    void ReloadScene();
};

}  // namespace game
