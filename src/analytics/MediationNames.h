#pragma once
// The names under which the ad-mediation layer is reported to the analytics SDKs.
namespace game {

struct MediationNames {
    static constexpr const char* SDK_NAME = "LocalMediation";
    static constexpr const char* SHORT_NAME = "localmed";
};

}  // namespace game
