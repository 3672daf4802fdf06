/*
 * Builds a real snake on the component's own node and moves that node along a Bezier route in
 * fixed steps, so the simulated chain ends up lying along the curve. That happens once, in Start;
 * afterwards the model is not stepped again, Update hands its nodes to the view and LateUpdate
 * uploads the finished mesh. Until Start has passed its checks the model and view are null, which
 * the later callbacks test for.
 */
#include "snake/body/SnakeViewPreview.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/Node.h"
#include "platform/path/BezierPath.h"
#include "snake/body/LookRotation.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakeView.h"

namespace game {

namespace {
// The route is run in steps this long; short enough that the chain follows the curve.
constexpr float ROUTE_STEP = 0.05f;
}  // namespace

SnakeViewPreview::SnakeViewPreview(const SnakeViewPreview& other)
    : ComponentT(other),
      Config(other.Config),
      Path(other.Path),
      Level(other.Level),
      Speed(other.Speed),
      Hat(other.Hat),
      MouthOpen(other.MouthOpen) {}

SnakeViewPreview::SnakeViewPreview() = default;
// Defined here, where the model, view and level are complete types, as destroying their
// unique_ptrs requires.
SnakeViewPreview::~SnakeViewPreview() = default;

void SnakeViewPreview::Reflect(platform::FieldVisitor& v) {
    v("Config", Config);
    v("Path", Path);
    v("Level", Level);
    v("Speed", Speed);
    v("Hat", Hat);
    v("MouthOpen", MouthOpen);
}

void SnakeViewPreview::Start() {
    platform::Node& root = GetNode();
    if (Path.size() < 2) {
        throw std::invalid_argument(
            fmt::format("SnakeViewPreview on {}: the route needs at least 2 points, got {}",
                        root.Path(), Path.size()));
    }
    // The negated comparison refuses NaN as well; the speed divides the route step below.
    if (!(Speed > 0.0f)) {
        throw std::invalid_argument(fmt::format(
            "SnakeViewPreview on {}: Speed must be greater than 0, got {}", root.Path(), Speed));
    }
    platform::BezierPath route(Path);
    const auto stop = platform::EndOfPathInstruction::Stop;
    root.SetPosition(route.GetPointAtDistance(0.0f, stop));

    _model = std::make_unique<SnakeModel>(root, Config);
    _view = std::make_unique<SnakeView>(root, Config, nullptr);
    _level = std::make_unique<SnakeLevel>(Config, *_model, _view.get(), root);
    _model->Initialize();
    _view->Initialize();
    _level->Initialize(Level);

    // The head runs the route as the steering would move it: root first, then the model.
    const float length = route.Length();
    const float dt = ROUTE_STEP / Speed;
    // The half step of slack lets a last step overshoot and be clamped: with a length of 1.03 the
    // bound is 1.055, so d = 1.05 still runs and puts the head at 1.03.
    for (float d = ROUTE_STEP; d < length + ROUTE_STEP * 0.5f; d += ROUTE_STEP) {
        const glm::vec3 p = route.GetPointAtDistance(std::min(d, length), stop);
        root.SetPosition(p);
        _model->ApplyMovement(p);
        _model->Simulate(dt);
    }
    // Already facing its way: the preview shows the pose, not the head catching up.
    platform::Node& head = _view->HeadTransform();
    head.SetRotation(LookRotation(_model->Direction(), _model->GetUpVector(), head.Rotation()));
    _view->Head().Initialize(Config.MinLookLerpSpeed(), Config.MaxLookLerpSpeed(),
                             Config.LookLerpThreshold());
    if (Hat)
        _view->MountHat(*Hat);
    if (MouthOpen)
        _view->OpenMouth();
}

void SnakeViewPreview::Update() {
    if (_view && _model)
        _view->UpdateView(_model->Nodes(), _model->GetUpVector());
}

void SnakeViewPreview::LateUpdate() {
    if (_view)
        _view->ApplyMeshChanges();
}

void SnakeViewPreview::OnDestroy() {
    if (_view)
        _view->Dispose();
}

}  // namespace game
