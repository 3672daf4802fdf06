#pragma once
// The sound switch and the music switch of the main menu: shows the "on" or the "off" look of
// the stored setting whenever it is enabled; its click ("G_Toggle") flips and saves the
// setting and tells the sound service at once (music stops or starts with the switch).
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {
class Node;
}

namespace game {

enum class AudioSwitchKind { Sound, Music };

class UIAudioSwitch : public platform::ComponentT<UIAudioSwitch>,
                      public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "UIAudioSwitch";

    AudioSwitchKind Kind = AudioSwitchKind::Sound;
    platform::Node* OnState = nullptr;
    platform::Node* OffState = nullptr;

    bool IsOn() const;
    void UpdateView();
    void G_Toggle();

    void OnEnable() override;
    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game

template <>
struct platform::EnumNames<game::AudioSwitchKind> {
    static constexpr const char* names[] = {"Sound", "Music"};
};
