/*
 * Gives each item its index in LevelIndicators; an empty slot is skipped, but later items keep
 * their own index.
 */
#include "ui/UILevelPrrogressBarView.h"

#include "ui/UIProgressBarItem.h"

namespace game {

void UILevelPrrogressBarView::RefreshBar() {
    for (std::size_t i = 0; i < LevelIndicators.size(); ++i) {
        if (LevelIndicators[i])
            LevelIndicators[i]->Init(static_cast<int>(i));
    }
}

void UILevelPrrogressBarView::Reflect(platform::FieldVisitor& v) {
    v("LevelIndicators", LevelIndicators);
}

}  // namespace game
