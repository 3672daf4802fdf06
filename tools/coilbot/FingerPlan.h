#pragma once
// The bot's finger: pressed at the middle of the screen once the main menu is up (that touch
// starts the run), then held, sliding to one finger position a time slice. `Script` writes it
// as a `coilrun --input` file, which is what the bot plays: the game sees the same touches a
// player's finger makes, and the script written out replays exactly what the bot played.
#include <string>
#include <vector>

namespace coilbot {

class FingerPlan {
public:
    // When the finger goes down (game seconds).
    static constexpr double kPressTime = 1.0;
    // Where the finger goes down and the height it stays at (pixels of 540x960).
    static constexpr int kStartX = 270;
    static constexpr int kFingerY = 700;
    // The finger positions a slice can choose, left to right: the road is a screen-width drag
    // across, so these are five lanes about 1.4 apart.
    static constexpr int kPositions[] = {20, 145, 270, 395, 520};
    static constexpr int kPositionCount = 5;
    // How far the finger slides a frame on its way to the next position: a quick but
    // continuous drag (a jump in one frame would be refused at the road's edge as a whole).
    static constexpr int kSlidePerFrame = 25;

    // The finger position (index into kPositions) of each slice from the press on; after the
    // last slice the finger stays where it is.
    std::vector<int> slices;
    // The length of a time slice (game seconds).
    double slice = 0.5;

    // The start of slice `n`, in game seconds.
    double SliceStart(std::size_t n) const { return kPressTime + slice * static_cast<double>(n); }

    // The `coilrun --input` text; `title` goes on a comment line at the top.
    std::string Script(const std::string& title) const;
};

}  // namespace coilbot
