#pragma once
// The store review library of builds without a store: the services are always there, the
// information is granted at once, and the review flow is a local panel (StoreReviewScreen)
// that ends when it closes. Without that panel in the asset root the flow ends at once.
#include "monetisation/IStoreReview.h"

namespace game {

class SceneObjectsService;
class ResourcesService;

class LocalStoreReview : public IStoreReview {
public:
    LocalStoreReview(SceneObjectsService& objects, ResourcesService& resources)
        : _objects(objects), _resources(resources) {}

    int StoreServicesAvailability() override { return 0; }
    void RequestReviewInfo(std::function<void(int, bool)> done) override { done(0, true); }
    void LaunchReviewFlow(std::function<void(int)> done) override;

private:
    SceneObjectsService& _objects;
    ResourcesService& _resources;
};

}  // namespace game
