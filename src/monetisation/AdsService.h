#pragma once
// Rewarded videos through the mediation stand-in. Updated every frame (the only updateable
// service). Its rules arrive with the ads subsystem.
#include "framework/IService.h"

namespace game {

class ResourcesService;
class SceneObjectsService;
class ScreenService;

class AdsService : public IUpdateableService {
public:
    AdsService(ResourcesService& resources, SceneObjectsService& objects, ScreenService& screens)
        : _resources(resources), _objects(objects), _screens(screens) {}
    void Init() override {}
    void Update() override { ++_frames; }
    long long UpdatedFrames() const { return _frames; }

private:
    [[maybe_unused]] ResourcesService& _resources;
    [[maybe_unused]] SceneObjectsService& _objects;
    [[maybe_unused]] ScreenService& _screens;
    long long _frames = 0;
};

}  // namespace game
