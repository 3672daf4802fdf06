#pragma once
// The enemy snakes' settings ("_globalEnemiesConfig" in Configs/GameConfig): the two looks of an
// enemy (one the player can eat, one too big to eat), the size rates that replace the snake
// settings in each enemy's private copy, its wiggle, and how near the player has to come
// before an enemy starts to crawl. Materials are authored as resource paths and come from the
// current material library; with no library (a tool without a renderer) they are null.
#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "platform/assets/AssetRef.h"
#include "platform/core/Curve.h"
#include "platform/core/Reflect.h"

namespace platform {
class Material;
}

namespace game {

class EnemiesConfig {
public:
    std::shared_ptr<platform::Material> CannotEatTailMaterial() const;
    std::shared_ptr<platform::Material> CanEatTailMaterial() const;
    std::shared_ptr<platform::Material> CanEatHeadMaterial() const;
    std::shared_ptr<platform::Material> CannotEatHeadMaterial() const;
    const glm::vec4& CannotEatColor() const { return _cannotEatColor; }
    const glm::vec4& CanEatColor() const { return _canEatColor; }
    float WidthForTheOneLevel() const { return _widthForTheOneLevel; }
    float LengthForTheOneLevel() const { return _lengthForTheOneLevel; }
    float MaxWidth() const { return _maxWidth; }
    float MaxLength() const { return _maxLength; }
    float StartEnemyDistance() const { return _startEnemyDistance; }
    const platform::Curve& WigglingDampingCurve() const { return _wigglingDampingCurve; }
    float WigglingFrequency() const { return _wigglingFrequency; }
    float WigglingAmplitude() const { return _wigglingAmplitude; }

    void Reflect(platform::FieldVisitor& v);
    // The enemies' lengths replace the snake's in each enemy's copy, so they are bounded with
    // the snake's spacing; called by the record holding both, `field` naming this one in it.
    void CheckLengths(platform::FieldVisitor& v, std::string_view field, float nodeDistance) const;

private:
    platform::AssetRef<platform::Material> _cannotEatTailMaterial;
    platform::AssetRef<platform::Material> _canEatTailMaterial;
    platform::AssetRef<platform::Material> _canEatHeadMaterial;
    platform::AssetRef<platform::Material> _cannotEatHeadMaterial;
    glm::vec4 _cannotEatColor{1.0f, 0.35f, 0.3f, 1.0f};
    glm::vec4 _canEatColor{0.4f, 0.75f, 1.0f, 1.0f};
    float _widthForTheOneLevel = 0.1f;
    float _lengthForTheOneLevel = 5.0f;
    float _maxWidth = 2.0f;
    float _maxLength = 50.0f;
    float _startEnemyDistance = 40.0f;
    platform::Curve _wigglingDampingCurve = platform::Curve::Constant(1.0f);
    float _wigglingFrequency = 1.0f;
    float _wigglingAmplitude = 0.0f;
};

}  // namespace game
