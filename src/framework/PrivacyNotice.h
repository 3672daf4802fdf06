#pragma once
// The loader scene's privacy notice: the publisher stand-in asks for consent through it when
// the player has not accepted on an earlier run. Hidden until asked; its accept button sends
// "G_AcceptPrivacy".
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/ui/IUIActionReceiver.h"

namespace game {

class PrivacyNotice : public platform::ComponentT<PrivacyNotice>,
                      public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "PrivacyNotice";
    platform::Node* _panel = nullptr;

    void Reflect(platform::FieldVisitor& v) override { v("_panel", _panel); }
    void Awake() override;
    void OnDestroy() override;
    bool OnUIAction(std::string_view action) override;
    void G_AcceptPrivacy();
    bool IsShown() const { return _panel && _panel->ActiveSelf(); }

private:
    std::function<void()> _accept;
    bool _installed = false;
};

}  // namespace game
