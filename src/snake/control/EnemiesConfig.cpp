/*
 * Connects the enemies' settings to the authored data. Reflect passes each field to a visitor
 * under its name, the material getters turn stored paths into materials when asked, and
 * CheckLengths reports lengths that do not suit the node spacing. The length check is separate
 * from Reflect because the spacing belongs to another record and has to be passed in.
 */
#include "snake/control/EnemiesConfig.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "platform/assets/JsonReader.h"
#include "platform/render/MaterialLibrary.h"
#include "snake/body/SnakeConfig.h"

namespace game {

namespace {

// Nothing is cached here, so each getter call asks the library again. An unset reference gives
// null as well, so callers have to allow for null even when a library exists.
std::shared_ptr<platform::Material> Resolve(const platform::AssetRef<platform::Material>& ref) {
    platform::MaterialLibrary* library = platform::MaterialLibrary::Current();
    if (!library || ref.empty())
        return nullptr;
    return library->LoadMaterial(ref.path);
}

}  // namespace

std::shared_ptr<platform::Material> EnemiesConfig::CannotEatTailMaterial() const {
    return Resolve(_cannotEatTailMaterial);
}
std::shared_ptr<platform::Material> EnemiesConfig::CanEatTailMaterial() const {
    return Resolve(_canEatTailMaterial);
}
std::shared_ptr<platform::Material> EnemiesConfig::CanEatHeadMaterial() const {
    return Resolve(_canEatHeadMaterial);
}
std::shared_ptr<platform::Material> EnemiesConfig::CannotEatHeadMaterial() const {
    return Resolve(_cannotEatHeadMaterial);
}

// The strings are the names the visitor sees, so renaming a member is harmless to the data but
// changing its string is not.
void EnemiesConfig::Reflect(platform::FieldVisitor& v) {
    v("_cannotEatTailMaterial", _cannotEatTailMaterial);
    v("_canEatTailMaterial", _canEatTailMaterial);
    v("_canEatHeadMaterial", _canEatHeadMaterial);
    v("_cannotEatHeadMaterial", _cannotEatHeadMaterial);
    v("_cannotEatColor", _cannotEatColor);
    v("_canEatColor", _canEatColor);
    v("_widthForTheOneLevel", _widthForTheOneLevel);
    v("_lengthForTheOneLevel", _lengthForTheOneLevel);
    v("_maxWidth", _maxWidth);
    v("_maxLength", _maxLength);
    v("_startEnemyDistance", _startEnemyDistance);
    v("_wigglingDampingCurve", _wigglingDampingCurve);
    v("_wigglingFrequency", _wigglingFrequency);
    v("_wigglingAmplitude", _wigglingAmplitude);
}

void EnemiesConfig::CheckLengths(platform::FieldVisitor& v, std::string_view field,
                                 float nodeDistance) const {
    // Only a JsonReader can take the failure report, so other visitors pass unchecked. The negated
    // comparison also turns away a NaN spacing along with zero and negative ones.
    auto* reader = dynamic_cast<platform::JsonReader*>(&v);
    if (!reader || !(nodeDistance > 0.0f))
        return;
    for (const auto& [name, length] : {std::pair{"_maxLength", _maxLength},
                                       std::pair{"_lengthForTheOneLevel", _lengthForTheOneLevel}}) {
        // An empty result means the length is fine. Otherwise the fault is reported under the
        // joined name, such as "_globalEnemiesConfig._maxLength" when field is
        // "_globalEnemiesConfig".
        if (std::string fault = SnakeConfig::NodeCountFault(length, nodeDistance); !fault.empty())
            reader->Fail(fmt::format("{}.{}", field, name), fault);
    }
}

}  // namespace game
