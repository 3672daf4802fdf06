#pragma once
// Shows one panel at a time. Collects the panels under the UI root at Init; the panel
// system itself arrives with the UI.
#include "framework/IService.h"

namespace game {

class SceneObjectsService;

class ScreenService : public IService {
public:
    explicit ScreenService(SceneObjectsService& objects) : _objects(objects) {}
    void Init() override {}

private:
    [[maybe_unused]] SceneObjectsService& _objects;
};

}  // namespace game
