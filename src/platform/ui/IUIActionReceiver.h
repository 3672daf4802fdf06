#pragma once
// Receives actions bound by name in authored data (a button's click bound to "G_StartLevel"
// on a panel's node): the component maps the name to its own method.
#include <string_view>

namespace platform {

class IUIActionReceiver {
public:
    virtual ~IUIActionReceiver() = default;
    // Returns whether the name was one of its actions.
    virtual bool OnUIAction(std::string_view action) = 0;
};

}  // namespace platform
