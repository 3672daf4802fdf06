/*
 * Checks one level and returns the problems as a list of messages, empty when it passes. Check
 * edits a local copy of the level's JSON, dropping nodes whose prefab file is missing and lifting
 * out the controller's references, then builds a node tree and looks those references up in it.
 * The tree is instantiated in a temporary current scene, where positions and raycasts serve the
 * food, gate, hazard, lane, finish and player checks. The steps share one issues list, and only if
 * it is still empty does LoadAsTheGameDoes load the level again by its path. A document that
 * cannot be loaded or built ends the check early.
 */
#include "level/authoring/LevelValidator.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "finish/FinishPath.h"
#include "finish/LevelFinishController.h"
#include "finish/MoneyParticles.h"
#include "level/CollisionHandler.h"
#include "level/Damager.h"
#include "level/Food.h"
#include "level/ILevelFinish.h"
#include "level/LevelController.h"
#include "level/ObstacleMoveController.h"
#include "level/authoring/LaneCheck.h"
#include "platform/assets/AssetHandle.h"
#include "platform/assets/Assets.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/MaterialLibrary.h"
#include "snake/control/GateChoice.h"
#include "snake/control/ScaleTrigger.h"

namespace game {

namespace {

using nlohmann::json;

// Lets PrefabLoader resolve nested prefabs through Assets while Check builds the edited document.
// It keeps a reference, so the Assets object must outlive it.
class NestedFromAssets final : public platform::PrefabSource {
public:
    explicit NestedFromAssets(platform::Assets& assets) : _assets(assets) {}
    std::shared_ptr<const platform::Node> NestedPrefab(const std::string& path,
                                                       const platform::DataLocation&) override {
        return _assets.LoadPrefabShared(path);
    }

private:
    platform::Assets& _assets;
};

// Cuts at the last forward slash, so "a/b/Gate" gives "Gate"; a path without a slash comes back
// whole.
std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Walks the document's nodes, reports nested prefabs whose file does not exist and removes
// them, so the rest of the level can still be built and checked.
class PrefabScan {
public:
    // The issues list is held by reference and appended to, so messages from the scan end up in
    // front of those from the later checks.
    PrefabScan(platform::Assets& assets, std::string file, std::vector<std::string>& issues)
        : _assets(assets), _file(std::move(file)), _issues(issues) {}

    // Looks at the children of `node`, not at `node` itself, so a prefab named by the level's root
    // is left to the build. `path` is the readable node path used in messages and grows by one
    // name per level of recursion.
    void Node(json& node, const std::string& path) {
        auto children = node.find("children");
        if (children == node.end() || !children->is_array())
            return;
        for (auto it = children->begin(); it != children->end();) {
            // An entry that is not an object is left in place for the loader to judge.
            if (!it->is_object()) {
                ++it;
                continue;
            }
            std::string childPath = path + "/" + NameOf(*it);
            if (!PrefabExists(*it, childPath)) {
                // erase returns the iterator to the following element, so the loop must not step
                // again here or it would skip a sibling. The node goes with its whole subtree, and
                // prefabs named inside that subtree are not reported.
                it = children->erase(it);
                continue;
            }
            Node(*it, childPath);
            ++it;
        }
    }

    // Falls back from the node's own name to the last part of its prefab path, then to "Node", so
    // that a message can point at an unnamed node too.
    static std::string NameOf(const json& node) {
        if (auto name = node.find("name"); name != node.end() && name->is_string())
            return name->get<std::string>();
        if (auto prefab = node.find("prefab"); prefab != node.end() && prefab->is_string())
            return BaseName(prefab->get<std::string>());
        return "Node";
    }

private:
    // Returns true for a node that names no prefab, since there is nothing to look up. Otherwise
    // it reports a missing file itself, and the caller only has to remove the node.
    bool PrefabExists(const json& node, const std::string& path) {
        auto prefab = node.find("prefab");
        if (prefab == node.end() || !prefab->is_string())
            return true;
        const std::string resource = prefab->get<std::string>();
        try {
            // With an error code, is_regular_file returns false on a file system error instead of
            // throwing, so such a path is reported as unknown as well.
            std::error_code ec;
            if (std::filesystem::is_regular_file(_assets.FileOf(resource), ec))
                return true;
        } catch (const platform::DataError&) {
            // A path that leaves the asset root names nothing either.
        }
        _issues.push_back(
            fmt::format("{}: node \"{}\": unknown prefab \"{}\"", _file, path, resource));
        return false;
    }

    platform::Assets& _assets;
    std::string _file;
    std::vector<std::string>& _issues;
};

// The level controller's references, taken out of the document before it is built so that a
// reference leading nowhere is reported with the others instead of stopping the build.
struct ControllerReferences {
    // Tells a level without a controller apart from one whose controller leaves its references
    // unset; Check words the two differently.
    bool hasController = false;
    // Empty when the field is absent or is not a string; otherwise the text exactly as written in
    // the level.
    std::optional<std::string> playerRoot, deathTrigger, levelCamera, finishController;

    // Must run before the build, because it erases the fields from the document. The first
    // LevelController in the root's list is the one used; any further one keeps its fields.
    void Take(json& root) {
        auto components = root.find("components");
        if (components == root.end() || !components->is_array())
            return;
        for (auto& c : *components) {
            if (!c.is_object() || c.value("type", "") != LevelController::kTypeName)
                continue;
            hasController = true;
            TakeField(c, "_playerRoot", playerRoot);
            TakeField(c, "deathTrigger", deathTrigger);
            TakeField(c, "levelCamera", levelCamera);
            TakeField(c, "finishController", finishController);
            return;
        }
    }

private:
    // Erases the field whatever its type, but copies it to `out` only when it is a string. The
    // erase changes the component object, not the array Take is walking, so that loop stays valid.
    static void TakeField(json& component, const char* name, std::optional<std::string>& out) {
        auto it = component.find(name);
        if (it == component.end())
            return;
        if (it->is_string())
            out = it->get<std::string>();
        component.erase(it);
    }
};

// A row of food that, carried on in the direction of its last two pickups, meets a gate pair
// at the seam between two gates: a player following the food runs into the gates' posts and
// takes whichever gate it touches first, not the one it chose.
void CheckGateSeams(const platform::Node& level, const std::string& file,
                    std::vector<std::string>& issues) {
    // Food is grouped by its parent node: pickups that share a parent count as one row. Positions
    // are sorted by z below, because the search for the pickups before a gate needs them in that
    // order.
    std::map<const platform::Node*, std::vector<glm::vec3>> rows;
    for (Food* food : level.GetComponentsInChildren<Food>(true))
        rows[food->GetNode().Parent()].push_back(food->GetNode().Position());
    for (auto& [parent, row] : rows) {
        std::sort(row.begin(), row.end(),
                  [](const glm::vec3& a, const glm::vec3& b) { return a.z < b.z; });
    }
    for (GateChoice* choice : level.GetComponentsInChildren<GateChoice>(true)) {
        std::vector<float> gates;
        const platform::Node& pair = choice->GetNode();
        for (std::size_t c = 0; c < pair.ChildCount(); ++c) {
            const platform::Node* child = pair.Child(c);
            // Only direct children that carry a ScaleTrigger count as gates; posts and other
            // decoration in the pair are passed over.
            if (child->GetComponent<ScaleTrigger>())
                gates.push_back(child->Position().x);
        }
        std::sort(gates.begin(), gates.end());
        const float gateZ = choice->GetNode().Position().z;
        // Each two neighbouring gates give one seam halfway between them: gates at x -3, 0 and 3
        // give seams at -1.5 and 1.5. With fewer than two gates the loop does not run.
        for (std::size_t g = 1; g < gates.size(); ++g) {
            const float seam = 0.5f * (gates[g - 1] + gates[g]);
            for (const auto& [parent, row] : rows) {
                // The row's last two pickups before the gates, the last within reach of them.
                auto next = std::lower_bound(row.begin(), row.end(), gateZ,
                                             [](const glm::vec3& p, float z) { return p.z < z; });
                // `next` is the first pickup at or beyond the gates, so two earlier ones are
                // needed to give the row a direction.
                if (next - row.begin() < 2)
                    continue;
                const glm::vec3 last = *(next - 1);
                const glm::vec3 before = *(next - 2);
                // A row that ends too far before the gates says nothing about where the player
                // will be. Two pickups at the same z are skipped as well, since the slope below
                // would divide by zero.
                if (gateZ - last.z > LevelValidator::GATE_LEAD_DISTANCE || last.z <= before.z)
                    continue;
                // Sideways movement per unit of z, carried on to the gates. With pickups at x 0, z
                // 10 and x 0.5, z 12 the slope is 0.25, so gates at z 16 are met at x 0.5 + 0.25 *
                // 4 = 1.5.
                const float slope = (last.x - before.x) / (last.z - before.z);
                const float atGate = last.x + slope * (gateZ - last.z);
                if (std::abs(atGate - seam) < LevelValidator::GATE_SEAM_HALF_WIDTH) {
                    issues.push_back(fmt::format(
                        "{}: node \"{}\": the food row \"{}\" leads into the seam between "
                        "two gates (x {:.2f} at the gates, the seam at x {:.2f})",
                        file, choice->GetNode().Path(), parent ? parent->Name() : "", atGate,
                        seam));
                }
            }
        }
    }
}

// A hazard moving across the road must leave a lane beside its sweep that the widest snake
// can pass through; otherwise a player who reacts still cannot avoid it.
void CheckHazardLanes(const platform::Node& level, platform::PhysicsWorld& physics,
                      const std::string& file, std::vector<std::string>& issues) {
    // Ground alone, unlike the food check's mask: a hole is not a lane the snake can use.
    const platform::LayerMask ground = platform::LayerMask::GetMask({"Ground"});
    // The ray starts 3 above the given height and is 6 long, so it finds ground up to 3 below that
    // height. Triggers are ignored, so that a trigger volume is not taken for road.
    auto onRoad = [&](float x, float y, float z) {
        return physics.Raycast(glm::vec3(x, y + 3.0f, z), glm::vec3(0.0f, -1.0f, 0.0f), 6.0f,
                               ground, platform::QueryTriggerInteraction::Ignore);
    };
    for (ObstacleMoveController* mover :
         level.GetComponentsInChildren<ObstacleMoveController>(true)) {
        platform::Node* part = mover->gameObjectToMove;
        // The sweep is worked out from two end points; a mover with no part, or with another
        // number of points, is not checked here.
        if (!part || mover->pointsToMove.size() != 2)
            continue;
        const float partX = part->Position().x;
        const float parentX = part->Parent() ? part->Parent()->Position().x : 0.0f;
        // The points are taken as offsets from the parent's x, and min and max make their order in
        // the level irrelevant.
        const float lowX = parentX + std::min(mover->pointsToMove[0].x, mover->pointsToMove[1].x);
        const float highX = parentX + std::max(mover->pointsToMove[0].x, mover->pointsToMove[1].x);
        for (platform::Collider* collider :
             part->GetComponentsInChildren<platform::Collider>(true)) {
            // Only a collider whose own node has a Damager blocks the lane; other colliders under
            // the moving part are passed over.
            if (!collider->GetNode().GetComponent<Damager>())
                continue;
            const platform::Aabb box = collider->Bounds();
            // Carries the box's offset from the part to both ends of the movement. With end points
            // at x -2 and 2, the part now at x 1 and its box from 0.5 to 1.5, the sweep runs from
            // -2.5 to 2.5, wherever the part happens to stand.
            const float sweepMin = lowX + (box.min.x - partX);
            const float sweepMax = highX + (box.max.x - partX);
            const float y = 0.5f * (box.min.y + box.max.y);
            const float z = 0.5f * (box.min.z + box.max.z);
            // The road's edges on either side of the sweep, found by stepping outwards.
            constexpr float step = 0.05f;
            // Both edges start at the sweep, so a side with no road right beside it keeps a width
            // of 0.
            float left = sweepMin, right = sweepMax;
            // The 12 unit limit ends the search on very wide ground. The edge is found to within
            // one step, at the middle of the collider's depth.
            while (left > sweepMin - 12.0f && onRoad(left - step, y, z))
                left -= step;
            while (right < sweepMax + 12.0f && onRoad(right + step, y, z))
                right += step;
            // The two sides are not added together: the snake needs one gap wide enough for it, so
            // 1 unit on either side is still a lane of 1.
            const float widest = std::max(sweepMin - left, right - sweepMax);
            if (widest < LevelValidator::MIN_HAZARD_LANE) {
                issues.push_back(fmt::format(
                    "{}: node \"{}\": the moving hazard sweeps x {:.2f} .. {:.2f} and leaves "
                    "no lane a snake can pass (widest {:.2f}, needs {:.2f})",
                    file, mover->GetNode().Path(), sweepMin, sweepMax, widest,
                    LevelValidator::MIN_HAZARD_LANE));
            }
        }
    }
}

// "Water/DeathVolume:CollisionHandler" → the node at the path part.
platform::Node* NodeOfReference(const platform::Node& root, const std::string& reference) {
    // Without a colon find returns npos, and substr then keeps the whole reference as the path.
    return root.Find(reference.substr(0, reference.find(':')));
}

// A finish needs a column, a column effect and an effect point for every multiplier its route
// can report, and a route whose last element (the chest platform) is reached by the
// two-element steps the multipliers come in.
void CheckFinish(const LevelFinishController& finish, const std::string& file,
                 std::vector<std::string>& issues) {
    const std::string where = finish.GetNode().Path();
    // The counts needed below come from the route, so without one there is nothing to compare them
    // with.
    if (!finish._finishPath) {
        issues.push_back(fmt::format(
            "{}: node \"{}\": LevelFinishController._finishPath is not set", file, where));
        return;
    }
    const int elements = finish._finishPath->ElementsCount();
    if (elements == 0)
        return;  // The route itself reported why when it was created.
    const int top = finish._finishPath->MaxReportedMultiplier();
    auto tooShort = [&](const char* field, std::size_t count, int needed, const char* what) {
        // Spare entries are accepted; only a shortage is reported. If the route reports
        // multipliers up to 5, a list of 4 is too short and one of 6 passes.
        if (static_cast<int>(count) < needed) {
            issues.push_back(fmt::format(
                "{}: node \"{}\": LevelFinishController.{} has {} entr{}; the route can report "
                "multipliers up to {}, which need {} ({})",
                file, where, field, count, count == 1 ? "y" : "ies", top, needed, what));
        }
    };
    tooShort("_finishCylinders", finish._finishCylinders.size(), top, "one column per multiplier");
    tooShort("_multilpiersFX", finish._multilpiersFX.size(), top, "one effect per multiplier");
    tooShort("_fxPoints", finish._fxPoints.size(), top, "one effect point per multiplier");
    // Steps of two from element 0 land on 0, 2, 4 and so on. With 5 elements the last one, index
    // 4, is reached; with 6 the last one, index 5, is stepped over.
    if (elements % 2 == 0) {
        issues.push_back(fmt::format(
            "{}: node \"{}\": FinishPath has {} elements; platforms and ramps alternate from a "
            "platform to the chest platform, so the count must be odd (the last platform is "
            "never reached otherwise)",
            file, where, elements));
    }
    if (!finish._moneyParticles) {
        issues.push_back(fmt::format(
            "{}: node \"{}\": LevelFinishController._moneyParticles is not set", file, where));
    }
}

}  // namespace

std::vector<std::string> LevelValidator::Check(std::string_view levelPath) {
    std::vector<std::string> issues;
    const std::string file = std::string(levelPath) + ".json";
    json document;
    try {
        // The scan and the reference step below change this document, which is why the last step
        // goes back to the path instead of reusing it.
        document = *_assets.LoadJson(levelPath);
    } catch (const platform::DataError& e) {
        issues.emplace_back(e.what());
        return issues;
    }
    if (!document.is_object()) {
        issues.push_back(file + ": a level is one JSON object (its root node)");
        return issues;
    }
    // Used as the first part of node paths in the messages before the tree exists; an unnamed root
    // takes the last part of the level's path.
    const std::string rootName = document.contains("name") && document["name"].is_string()
                                     ? document["name"].get<std::string>()
                                     : BaseName(std::string(levelPath));
    // Has to come before the build, where a missing prefab could stop the work at the first one
    // instead of listing them together.
    PrefabScan(_assets, file, issues).Node(document, rootName);
    ControllerReferences refs;
    refs.Take(document);

    std::unique_ptr<platform::Node> tree;
    try {
        NestedFromAssets nested(_assets);
        // The loader is given a pointer to `nested`, so `nested` is declared first and lives until
        // the build is over.
        platform::PrefabLoader loader(_assets.Components(), &nested);
        tree = loader.Build(document, file);
    } catch (const platform::DataError& e) {
        issues.emplace_back(e.what());
        // There is no tree to examine after a failed build; what the prefab scan found is still
        // returned with the error.
        return issues;
    }

    if (!refs.hasController) {
        issues.push_back(
            fmt::format("{}: node \"{}\": the level root has no LevelController", file, rootName));
    } else {
        // Words the same fault in two ways: a reference that was given but leads to nothing useful
        // is quoted, while an empty one is reported as not set.
        auto missing = [&](const char* what, const char* field,
                           const std::optional<std::string>& ref) {
            if (ref) {
                issues.push_back(
                    fmt::format("{}: node \"{}\": missing {}: LevelController.{} "
                                "names \"{}\", which is not in the level",
                                file, rootName, what, field, *ref));
            } else {
                issues.push_back(
                    fmt::format("{}: node \"{}\": missing {}: LevelController.{} "
                                "is not set",
                                file, rootName, what, field));
            }
        };
        // The player root is looked up by its whole text, as a plain node path; the other
        // references may have a component after a colon, which NodeOfReference cuts off.
        platform::Node* playerRoot = refs.playerRoot ? tree->Find(*refs.playerRoot) : nullptr;
        if (!playerRoot)
            missing("player root", "_playerRoot", refs.playerRoot);
        platform::Node* death =
            refs.deathTrigger ? NodeOfReference(*tree, *refs.deathTrigger) : nullptr;
        // Finding the node is not enough: it must also carry the component the controller expects,
        // and the same holds for the camera and the finish.
        if (!death || !death->GetComponent<CollisionHandler>())
            missing("death volume", "deathTrigger", refs.deathTrigger);
        platform::Node* camera =
            refs.levelCamera ? NodeOfReference(*tree, *refs.levelCamera) : nullptr;
        if (!camera || !camera->GetComponent<platform::VirtualCamera>())
            missing("level camera", "levelCamera", refs.levelCamera);
        // The finish may be left out of a level, so it is checked only when a reference was given.
        if (refs.finishController) {
            platform::Node* finish = NodeOfReference(*tree, *refs.finishController);
            if (!finish || !finish->GetComponent<ILevelFinish>())
                missing("finish", "finishController", refs.finishController);
        }
    }

    // Created in a scene of its own: what the level's components report while they wake
    // counts as the level's problem, and its colliders answer the reach tests.
    std::unique_ptr<platform::MaterialLibrary> materials;
    // A library that is already current is used as it is. Otherwise a temporary one is made,
    // declared outside the scene's block so that it outlives the objects created in the scene.
    platform::MaterialLibrary* previousLibrary = platform::MaterialLibrary::Current();
    if (!previousLibrary) {
        materials = std::make_unique<platform::MaterialLibrary>(_assets);
        platform::MaterialLibrary::SetCurrent(materials.get());
    }
    platform::Scene* previousScene = platform::Scene::Current();
    {
        platform::Scene scene("LevelCheck");
        platform::Scene::SetCurrent(&scene);
        // Subscribed just around Instantiate, so errors logged while the components wake become
        // issues and errors logged by the later checks do not. The lambda refers to local
        // variables, so it must be unsubscribed before they go.
        auto token =
            platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view line) {
                if (level == platform::LogLevel::Error)
                    issues.push_back(fmt::format("{}: {}", file, line));
            });
        // From here on the checks use `level`, the instance in the scene, and not `tree`, since
        // the raycasts ask this scene's physics world.
        platform::Node* level = scene.Instantiate(*tree);
        platform::Log::OnLine().Unsubscribe(token);

        auto& physics = scene.Module<platform::PhysicsWorld>();
        // Holes count as a surface here, so food placed over a hole is not reported as off the
        // road.
        const platform::LayerMask road = platform::LayerMask::GetMask({"Ground", "Holes"});
        // The surface under a point, as the distance down from a little above it.
        auto roadBelow = [&](const glm::vec3& p, float& drop) {
            platform::RaycastHit hit;
            const float above = 3.0f;
            if (!physics.Raycast(p + glm::vec3(0.0f, above, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
                                 50.0f, hit, road))
                return false;
            drop = hit.distance - above;
            return true;
        };
        for (Food* food : level->GetComponentsInChildren<Food>(true)) {
            const platform::Node& node = food->GetNode();
            const glm::vec3 p = node.Position();
            float drop = 0.0f;
            if (!roadBelow(p, drop)) {
                issues.push_back(fmt::format(
                    "{}: node \"{}\": food at ({:.2f}, {:.2f}, {:.2f}) is off the road (no Ground "
                    "or Holes surface under it)",
                    file, node.Path(), p.x, p.y, p.z));
            } else if (drop > MAX_FOOD_HEIGHT || drop < -MAX_FOOD_HEIGHT) {
                // The height is printed without its sign, and the word after it tells the
                // direction: a drop of -1 reads as 1.00 below the road.
                issues.push_back(fmt::format(
                    "{}: node \"{}\": food at ({:.2f}, {:.2f}, {:.2f}) is {:.2f} {} the road, out "
                    "of reach",
                    file, node.Path(), p.x, p.y, p.z, drop > 0 ? drop : -drop,
                    drop > 0 ? "above" : "below"));
            }
        }
        CheckGateSeams(*level, file, issues);
        CheckHazardLanes(*level, physics, file, issues);
        // The player root is searched again in the instance, because the pointer found earlier
        // belongs to `tree`. Without a root null is passed, and no lanes are checked.
        LaneCheck::Check(*level, refs.playerRoot ? level->Find(*refs.playerRoot) : nullptr, file,
                         issues);
        // Goes by the components present in the level, so a finish is checked even when the
        // controller does not refer to it.
        for (LevelFinishController* finish :
             level->GetComponentsInChildren<LevelFinishController>(true))
            CheckFinish(*finish, file, issues);
        for (MoneyParticles* money : level->GetComponentsInChildren<MoneyParticles>(true)) {
            if (money->_settings.ParticlesCount < 1) {
                issues.push_back(
                    fmt::format("{}: node \"{}\": MoneyParticles._settings.ParticlesCount is {}; "
                                "the chest needs "
                                "at least 1 coin object",
                                file, money->GetNode().Path(), money->_settings.ParticlesCount));
            }
        }
        if (refs.playerRoot) {
            // A root that is not found is passed over quietly, because the reference check on the
            // tree has already reported it.
            if (platform::Node* playerRoot = level->Find(*refs.playerRoot)) {
                float drop = 0.0f;
                const glm::vec3 p = playerRoot->Position();
                // Uses the same height tolerance as the food, in both directions. The order
                // matters: `drop` is only set when roadBelow returns true.
                if (!roadBelow(p, drop) || drop > MAX_FOOD_HEIGHT || drop < -MAX_FOOD_HEIGHT) {
                    issues.push_back(fmt::format(
                        "{}: node \"{}\": the player root at ({:.2f}, {:.2f}, {:.2f}) is not on "
                        "the road",
                        file, playerRoot->Path(), p.x, p.y, p.z));
                }
            }
        }
    }
    // The checks above work on a copy made tolerant (bad parts taken out) so that they can
    // report everything at once. Last, a level they pass is loaded exactly as the game loads
    // it, so that whatever the game would refuse is refused here too.
    if (issues.empty())
        LoadAsTheGameDoes(levelPath, file, issues);
    platform::Scene::SetCurrent(previousScene);
    // Only a library made here has to be withdrawn, and that must happen before the return
    // destroys it, or the current pointer would be left hanging.
    if (materials)
        platform::MaterialLibrary::SetCurrent(previousLibrary);
    return issues;
}

// Loads the level by its path through the asynchronous loader and instantiates the unedited result
// in a scene of its own. Failures become issues, so the caller needs no return value.
void LevelValidator::LoadAsTheGameDoes(std::string_view levelPath, const std::string& file,
                                       std::vector<std::string>& issues) {
    platform::AssetHandle<platform::Node> handle =
        _assets.LoadAsync<platform::Node>(std::string(levelPath));
    // No game loop runs during the check, so the load is driven from here: wait for the worker,
    // then let Assets take in what it finished, until the handle is done.
    while (!handle.IsDone()) {
        _assets.WaitForWorker();
        _assets.Update();
    }
    // A load can fail without an error text, in which case a general message naming the file is
    // used, so a failure never leaves the list empty.
    if (handle.Status() != platform::AsyncStatus::Succeeded || !handle.Result()) {
        issues.push_back(handle.Error().empty() ? file + ": the level did not load"
                                                : handle.Error());
        return;
    }
    platform::Scene scene("LevelLoad");
    platform::Scene* previous = platform::Scene::Current();
    platform::Scene::SetCurrent(&scene);
    // Errors that components log while waking count against the level even if nothing is thrown.
    auto token =
        platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Error)
                issues.push_back(fmt::format("{}: {}", file, line));
        });
    try {
        scene.Instantiate(*handle.Result());
    } catch (const std::exception& e) {
        issues.push_back(fmt::format("{}: {}", file, e.what()));
    }
    platform::Log::OnLine().Unsubscribe(token);
    // Restored before the local scene is destroyed at the end of the function, so this scene does
    // not stay current after its lifetime.
    platform::Scene::SetCurrent(previous);
}

}  // namespace game
