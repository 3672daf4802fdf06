#include "level/authoring/LaneCheck.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "finish/LevelFinishController.h"
#include "level/Damager.h"
#include "level/Food.h"
#include "level/ObstacleMoveController.h"
#include "level/ObstacleRotationController.h"
#include "level/PathElement.h"
#include "level/RotationElement.h"
#include "level/RotationType.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/path/BezierPath.h"
#include "platform/physics/Collider.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/movement/PathSteeringHandler.h"

namespace game {

namespace {

// The enemies' body as the game configuration builds it (EnemiesConfig): the width factor
// grows by this much per level up to the cap, on the snake's diameter; the length by 0.6 a
// level up to its cap.
constexpr float kEnemyDiameter = 0.8f;
constexpr float kEnemyWidthPerLevel = 0.02f;
constexpr float kEnemyMaxWidth = 2.2f;
constexpr float kEnemyLengthPerLevel = 0.6f;
constexpr float kEnemyMaxLength = 45.0f;
constexpr float kBoundsSkin = 0.05f;

// A box on the track seen from above, with its height range.
struct Span {
    float x0, x1, z0, z1, y0, y1;
    std::string what;    // the node it comes from
    int level = 0;       // for enemies: its level
    int foodBefore = 0;  // and the levels the food before its head gives

    bool CoversZ(float z, float margin = 0.0f) const {
        return z >= z0 - margin && z <= z1 + margin;
    }
};

Span FromAabb(const platform::Aabb& b, std::string what) {
    return {b.min.x, b.max.x, b.min.z, b.max.z, b.min.y, b.max.y, std::move(what)};
}

Span Union(const Span& a, const Span& b) {
    return {std::min(a.x0, b.x0),
            std::max(a.x1, b.x1),
            std::min(a.z0, b.z0),
            std::max(a.z1, b.z1),
            std::min(a.y0, b.y0),
            std::max(a.y1, b.y1),
            a.what};
}

bool IsUnder(const platform::Node* node, const platform::Node* ancestor) {
    for (const platform::Node* n = node; n; n = n->Parent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// Intervals along x, kept sorted and disjoint.
using Intervals = std::vector<std::pair<float, float>>;

void Subtract(Intervals& free, float a, float b) {
    Intervals out;
    for (const auto& [lo, hi] : free) {
        if (b <= lo || a >= hi) {
            out.emplace_back(lo, hi);
            continue;
        }
        if (a > lo)
            out.emplace_back(lo, a);
        if (b < hi)
            out.emplace_back(b, hi);
    }
    free.swap(out);
}

Intervals Merge(Intervals spans) {
    std::sort(spans.begin(), spans.end());
    Intervals out;
    for (const auto& s : spans) {
        if (!out.empty() && s.first <= out.back().second + 0.01f)
            out.back().second = std::max(out.back().second, s.second);
        else
            out.push_back(s);
    }
    return out;
}

struct Track {
    std::vector<Span> ground, holes, blockers, enemies;
    std::vector<std::pair<float, float>> carried;  // z ranges a path or a pipe carries over

    bool OnRoad(const glm::vec3& p) const {
        for (const Span& g : ground) {
            if (p.x >= g.x0 && p.x <= g.x1 && g.CoversZ(p.z))
                return true;
        }
        return false;
    }
};

// Every damaging or solid part on the Obstacles layer under `part`, swept over the moves its
// controller makes.
void AddMover(const ObstacleMoveController& mover, Track& track) {
    platform::Node* part = mover.gameObjectToMove;
    if (!part || mover.pointsToMove.size() != 2)
        return;
    const float partX = part->Position().x;
    const float parentX = part->Parent() ? part->Parent()->Position().x : 0.0f;
    const float lowX = parentX + std::min(mover.pointsToMove[0].x, mover.pointsToMove[1].x);
    const float highX = parentX + std::max(mover.pointsToMove[0].x, mover.pointsToMove[1].x);
    for (platform::Collider* collider : part->GetComponentsInChildren<platform::Collider>(true)) {
        if (collider->GetNode().Layer() != static_cast<int>(platform::LayerType::Obstacles))
            continue;
        Span s = FromAabb(collider->Bounds(), mover.GetNode().Path());
        s.x0 = lowX + (s.x0 - partX);
        s.x1 = highX + (s.x1 - partX);
        track.blockers.push_back(s);
    }
}

void AddRotator(ObstacleRotationController& rotator, Track& track) {
    platform::Node* part = rotator.RotationGameObject();
    if (!part)
        return;
    std::vector<platform::Collider*> colliders;
    for (platform::Collider* collider : part->GetComponentsInChildren<platform::Collider>(true)) {
        if (collider->GetNode().Layer() == static_cast<int>(platform::LayerType::Obstacles))
            colliders.push_back(collider);
    }
    if (colliders.empty())
        return;
    // The part turned through its whole stroke about its own z axis, sampled.
    const bool backAndForth = rotator.rotationType == RotationType::Interval;
    const float stroke = backAndForth ? rotator.RotationAngle() : 360.0f;
    const glm::quat start = part->LocalRotation();
    constexpr int kSamples = 24;
    for (platform::Collider* collider : colliders) {
        Span swept{};
        for (int i = 0; i <= kSamples; ++i) {
            const float angle = stroke * static_cast<float>(i) / kSamples;
            part->SetLocalRotation(start * glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
            Span s = FromAabb(collider->Bounds(), rotator.GetNode().Path());
            swept = i == 0 ? s : Union(swept, s);
        }
        track.blockers.push_back(swept);
    }
    part->SetLocalRotation(start);
}

void AddEnemy(const SnakeEnemy& enemy, Track& track) {
    const platform::Node& node = enemy.GetNode();
    const int level = enemy._snakeLevel;
    const float width =
        kEnemyDiameter *
        std::min(enemy._widthForFirstLevel + kEnemyWidthPerLevel * static_cast<float>(level),
                 kEnemyMaxWidth);
    const float length =
        std::min(enemy._lengthForFirstLevel + kEnemyLengthPerLevel * static_cast<float>(level),
                 kEnemyMaxLength);
    // Where it waits for the player and where it stops for good; on the way between the two
    // it crawls ahead of the player, who catches up with it at one of them.
    glm::vec3 from = node.Position(), to = from;
    if (const auto* steering = node.GetComponent<PathSteeringHandler>()) {
        if (steering->Path().IsBuilt())
            to = steering->Path().EndPoint();
    }
    for (const glm::vec3& head : {from, to}) {
        track.enemies.push_back({head.x - 0.5f * width, head.x + 0.5f * width, head.z - length,
                                 head.z, head.y, head.y + width, node.Path(), level});
        if (to == from)
            break;
    }
}

Track Gather(const platform::Node& level) {
    Track track;
    std::vector<const platform::Node*> moving;
    for (ObstacleMoveController* mover :
         level.GetComponentsInChildren<ObstacleMoveController>(true)) {
        if (mover->gameObjectToMove)
            moving.push_back(mover->gameObjectToMove);
        AddMover(*mover, track);
    }
    for (ObstacleRotationController* rotator :
         level.GetComponentsInChildren<ObstacleRotationController>(true)) {
        if (platform::Node* part = rotator->RotationGameObject())
            moving.push_back(part);
        AddRotator(*rotator, track);
    }
    for (platform::Collider* collider : level.GetComponentsInChildren<platform::Collider>(true)) {
        const platform::Node& node = collider->GetNode();
        const int layer = node.Layer();
        if (layer == static_cast<int>(platform::LayerType::Ground) && !collider->isTrigger) {
            track.ground.push_back(FromAabb(collider->Bounds(), node.Path()));
        } else if (layer == static_cast<int>(platform::LayerType::Holes)) {
            track.holes.push_back(FromAabb(collider->Bounds(), node.Path()));
        } else if (layer == static_cast<int>(platform::LayerType::Obstacles) &&
                   (!collider->isTrigger || node.GetComponent<Damager>())) {
            const bool moves =
                std::any_of(moving.begin(), moving.end(),
                            [&](const platform::Node* m) { return IsUnder(&node, m); });
            if (!moves)
                track.blockers.push_back(FromAabb(collider->Bounds(), node.Path()));
        }
    }
    for (SnakeEnemy* enemy : level.GetComponentsInChildren<SnakeEnemy>(true))
        AddEnemy(*enemy, track);
    const std::vector<Food*> food = level.GetComponentsInChildren<Food>(true);
    for (Span& e : track.enemies) {
        for (const Food* f : food) {
            if (f->GetNode().Position().z < e.z1)
                e.foodBefore += f->LevelToAdd();
        }
    }
    return track;
}

// Paths and pipes: the stretch they carry the snake over, and where they let it off.
void CheckCarriers(const platform::Node& level, Track& track, const std::string& file,
                   std::vector<std::string>& issues) {
    auto letOff = [&](const platform::Node& element, const glm::vec3& start, const glm::vec3& end) {
        track.carried.emplace_back(start.z - 2.0f, end.z);
        if (!track.OnRoad(end)) {
            issues.push_back(fmt::format(
                "{}: node \"{}\": lets the snake off at ({:.2f}, {:.2f}, {:.2f}), where there is "
                "no road",
                file, element.Path(), end.x, end.y, end.z));
        }
    };
    for (PathElement* path : level.GetComponentsInChildren<PathElement>(true)) {
        const std::vector<glm::vec3> points = path->WorldPoints();
        if (!points.empty())
            letOff(path->GetNode(), path->GetNode().Position(), points.back());
    }
    for (RotationElement* pipe : level.GetComponentsInChildren<RotationElement>(true)) {
        if (pipe->ExitPoint())
            letOff(pipe->GetNode(), pipe->GetNode().Position(), pipe->ExitPoint()->Position());
    }
}

// The widest lane at z, and what takes the road there when there is none.
float WidestLane(const Track& track, float z, bool& road) {
    Intervals spans;
    float top = -1e9f;
    for (const Span& g : track.ground) {
        if (g.CoversZ(z)) {
            spans.emplace_back(g.x0, g.x1);
            top = std::max(top, g.y1);
        }
    }
    road = !spans.empty();
    if (!road)
        return 0.0f;
    Intervals free = Merge(spans);
    for (const Span& h : track.holes) {
        if (h.CoversZ(z))
            Subtract(free, h.x0, h.x1);
    }
    // A hole across the whole road ends it like open water.
    road = std::any_of(free.begin(), free.end(),
                       [](const auto& f) { return f.second - f.first > 0.01f; });
    if (!road)
        return 0.0f;
    for (const Span& b : track.blockers) {
        if (b.CoversZ(z, 0.3f) && b.y0 < top + LaneCheck::SNAKE_HEIGHT)
            Subtract(free, b.x0, b.x1);
    }
    // Side by side, the smallest enemy is the one to eat; any other may be bigger than the
    // player and takes its part of the road. A lone enemy takes it when it is bigger than a
    // player who ate every pickup on the way to it.
    std::vector<const Span*> here;
    for (const Span& e : track.enemies) {
        if (e.CoversZ(z))
            here.push_back(&e);
    }
    std::sort(here.begin(), here.end(),
              [](const Span* a, const Span* b) { return a->level < b->level; });
    for (std::size_t i = 0; i < here.size(); ++i) {
        if (i > 0 || here[i]->level > here[i]->foodBefore + 1)
            Subtract(free, here[i]->x0, here[i]->x1);
    }
    float widest = 0.0f;
    for (const auto& [lo, hi] : free)
        widest = std::max(widest, hi - lo);
    return widest;
}

void CheckLanes(const platform::Node& level, const platform::Node* start, const Track& track,
                const std::string& file, std::vector<std::string>& issues) {
    float endZ = -1e9f;
    for (LevelFinishController* finish : level.GetComponentsInChildren<LevelFinishController>(true))
        endZ = std::max(endZ, finish->GetNode().Position().z);
    // Without a finish there is nothing to reach: the track is checked up to where its road
    // first ends (a level may be meant to end in the water).
    const bool hasFinish = endZ > -1e8f;
    if (!hasFinish) {
        for (const Span& g : track.ground)
            endZ = std::max(endZ, g.z1);
    }
    if (!start || endZ < -1e8f)
        return;  // The level's references are reported elsewhere.
    auto carried = [&](float z) {
        return std::any_of(track.carried.begin(), track.carried.end(),
                           [&](const auto& r) { return z >= r.first && z <= r.second; });
    };
    bool inBad = false;
    float badFrom = 0.0f, worst = 1e9f, worstZ = 0.0f;
    bool badBreak = false;
    auto close = [&](float to) {
        if (!inBad)
            return;
        inBad = false;
        if (badBreak) {
            issues.push_back(fmt::format(
                "{}: the road breaks from z {:.1f} to {:.1f} with nothing to carry the snake "
                "over: the finish cannot be reached",
                file, badFrom, to));
        } else {
            issues.push_back(fmt::format(
                "{}: no lane a snake can pass from z {:.1f} to {:.1f} (widest {:.2f} at z {:.1f}, "
                "needs {:.2f}): holes, obstacles and enemies that may be bigger than the player "
                "take the road",
                file, badFrom, to, worst, worstZ, LaneCheck::MIN_LANE));
        }
    };
    for (float z = start->Position().z; z < endZ; z += LaneCheck::STEP) {
        if (carried(z)) {
            close(z);
            continue;
        }
        bool road = false;
        const float widest = WidestLane(track, z, road);
        if (!road && !hasFinish) {
            close(z);
            return;
        }
        // Collider bounds carry a skin of a few hundredths: a gap laid out at the lane's width
        // passes.
        const bool bad = !road || widest + kBoundsSkin < LaneCheck::MIN_LANE;
        if (bad && (!inBad || badBreak != !road)) {
            close(z);
            inBad = true;
            badBreak = !road;
            badFrom = z;
            worst = 1e9f;
        }
        if (bad && widest < worst) {
            worst = widest;
            worstZ = z;
        }
        if (!bad)
            close(z);
    }
    close(endZ);
}

void CheckFoodLeads(const platform::Node& level, const Track& track, const std::string& file,
                    std::vector<std::string>& issues) {
    std::map<const platform::Node*, std::vector<glm::vec3>> rows;
    for (Food* food : level.GetComponentsInChildren<Food>(true)) {
        // A row is the pickups under one node of their own; loose ones are no row.
        const platform::Node* parent = food->GetNode().Parent();
        if (parent && parent != &level)
            rows[parent].push_back(food->GetNode().Position());
    }
    for (auto& [parent, row] : rows) {
        if (row.size() < 2)
            continue;
        std::sort(row.begin(), row.end(),
                  [](const glm::vec3& a, const glm::vec3& b) { return a.z < b.z; });
        const glm::vec3 last = row.back();
        glm::vec3 d = last - row[row.size() - 2];
        d.y = 0.0f;
        if (glm::length(d) < 1e-4f)
            continue;
        d = glm::normalize(d);
        auto hit = [&](const std::vector<Span>& spans, const glm::vec3& p) -> const Span* {
            for (const Span& s : spans) {
                if (p.x >= s.x0 - 0.2f && p.x <= s.x1 + 0.2f && p.z >= s.z0 && p.z <= s.z1 &&
                    s.y0 < p.y + LaneCheck::SNAKE_HEIGHT && s.y1 > p.y - 0.5f)
                    return &s;
            }
            return nullptr;
        };
        for (float s = 0.25f; s <= LaneCheck::FOOD_LEAD; s += 0.25f) {
            const glm::vec3 p = last + d * s;
            const Span* into = hit(track.blockers, p);
            if (!into)
                into = hit(track.holes, p);
            if (into) {
                issues.push_back(fmt::format(
                    "{}: node \"{}\": the food row leads into \"{}\" ({:.1f} past its last "
                    "pickup at ({:.2f}, {:.2f}, {:.2f}))",
                    file, parent ? parent->Path() : "", into->what, s, last.x, last.y, last.z));
                break;
            }
        }
    }
}

}  // namespace

void LaneCheck::Check(const platform::Node& level, const platform::Node* playerRoot,
                      const std::string& file, std::vector<std::string>& issues) {
    Track track = Gather(level);
    CheckCarriers(level, track, file, issues);
    CheckLanes(level, playerRoot, track, file, issues);
    CheckFoodLeads(level, track, file, issues);
}

}  // namespace game
