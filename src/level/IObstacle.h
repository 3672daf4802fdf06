#pragma once
// Something the snake's obstacle sensor may be pushed away from: level walls and obstacle
// groups (always), and enemy snakes (only while they are too big to eat). The sensor asks the
// volume it found and, failing that, the volume's parent.
namespace game {

class IObstacle {
public:
    virtual ~IObstacle() = default;
    virtual bool CanPushFromMe() const = 0;

protected:
    IObstacle() = default;
    IObstacle(const IObstacle&) = default;
    IObstacle& operator=(const IObstacle&) = default;
};

}  // namespace game
