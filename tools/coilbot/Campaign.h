#pragma once
// `coilbot --campaign N --data-dir DIR --events`: plays N levels in order as one player would,
// keeping the progress in DIR (the level sequence, the style changes, the coins). For each
// level the bot first searches a win on copies of DIR, then plays that win for real on DIR
// and takes the reward on the complete panel, which loads the next level; the game's event
// lines of the real plays go to stdout when `events`. Throws std::runtime_error when a level
// cannot be won or the game fails.
#include <string>

namespace coilbot {

void PlayCampaign(int levels, const std::string& dataDir, const std::string& assets,
                  const std::string& scratch, bool events);

}  // namespace coilbot
