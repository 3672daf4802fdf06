// Authoring faults in a snake's sensors are reported with the node and the field.
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "snake/control/SensorLayers.h"
#include "snake/control/SnakeFoodTrigger.h"
#include "snake/control/SnakeRotationTrigger.h"
#include "snake/control/SnakeTriggers.h"

using namespace game;

namespace {

// Turns a throw into its message and a normal return into an empty string, so a test can compare
// both outcomes as text. Exceptions not derived from std::exception pass through.
template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// The fields are filled one at a time, since Initialize() stops at the first missing sensor:
// rotation is checked before food. A failed call leaves the hub fit to be initialised again, which
// the test relies on.
TEST(SensorSetup, AHubWithoutItsRequiredSensorsNamesTheMissingOne) {
    auto snake = platform::Node::Create("Snake");
    auto* hub = snake->AddComponent<SnakeTriggers>();
    std::string message = ErrorOf([&] { hub->Initialize(); });
    EXPECT_NE(message.find("Snake"), std::string::npos) << message;
    EXPECT_NE(message.find("_rotationTrigger"), std::string::npos) << message;

    hub->_rotationTrigger = snake->AddComponent<SnakeRotationTrigger>();
    message = ErrorOf([&] { hub->Initialize(); });
    EXPECT_NE(message.find("_snakeFoodTrigger"), std::string::npos) << message;

    hub->_snakeFoodTrigger = snake->AddComponent<SnakeFoodTrigger>();
    EXPECT_EQ(ErrorOf([&] { hub->Initialize(); }), "");
    // Just the two required sensors are listed; the hub accepts the setup without an obstacle
    // sensor.
    EXPECT_EQ(hub->UpdateableTriggers().size(), 2u);
    hub->UpdatePosition(glm::vec3(1, 2, 3));
    EXPECT_EQ(hub->_snakeFoodTrigger->Position, glm::vec3(1, 2, 3));
    EXPECT_EQ(hub->_rotationTrigger->Position, glm::vec3(1, 2, 3));
}

TEST(SensorSetup, AnUnknownLayerNameIsAnError) {
    auto snake = platform::Node::Create("Snake");
    // A valid name beside the wrong one does not save the list: "Food" is known, "Fod" still
    // throws.
    EXPECT_THROW(SensorLayerMask({"Food", "Fod"}, *snake, "SnakeFoodTrigger._layerMask"),
                 platform::DataError);
    std::string message =
        ErrorOf([&] { SensorLayerMask({"Fod"}, *snake, "SnakeFoodTrigger._layerMask"); });
    // The message must quote the bad name and carry the field text handed in by the caller, so
    // that a designer can find the entry.
    EXPECT_NE(message.find("\"Fod\""), std::string::npos) << message;
    EXPECT_NE(message.find("_layerMask"), std::string::npos) << message;
    const platform::LayerMask mask =
        SensorLayerMask({"Food", "InteractiveItems"}, *snake, "layerMask");
    EXPECT_TRUE(mask.Contains(static_cast<int>(platform::LayerType::Food)));
    EXPECT_TRUE(mask.Contains(static_cast<int>(platform::LayerType::InteractiveItems)));
    // A layer that was not named must stay out; a mask that let everything through would pass the
    // two checks above.
    EXPECT_FALSE(mask.Contains(static_cast<int>(platform::LayerType::Ground)));
}

}  // namespace
