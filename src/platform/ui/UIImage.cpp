/*
 * Draws a sprite or plain colour as one quad, a cropped quad or a triangle fan. The texture is
 * resolved once, in Prepare or Awake, and Populate then emits geometry from the fill settings.
 * Both the position and the texture coordinates come from the same fractions of the rectangle, so
 * a partial fill crops the picture instead of squeezing it.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawContext.h"

namespace platform {

void UIImage::Prepare() {
    // A texture already present wins over the authored path, so Awake does nothing once this has
    // loaded one. With no library this stays silent and leaves the attempt, and the warning, to
    // Awake.
    if (_sprite.texture || SpritePath.empty())
        return;
    if (MaterialLibrary* library = MaterialLibrary::Current()) {
        _loaded = library->LoadTexture(SpritePath.path);
        _sprite.texture = _loaded.get();
    }
}

void UIImage::Awake() {
    if (_sprite.texture || SpritePath.empty())
        return;
    MaterialLibrary* library = MaterialLibrary::Current();
    if (!library) {
        Log::Warning("{}: no material library to load the sprite {}", GetNode().Path(),
                     SpritePath.path);
        return;
    }
    // The sprite holds a plain pointer, so the shared pointer must be kept for as long as the
    // sprite uses the texture.
    _loaded = library->LoadTexture(SpritePath.path);
    _sprite.texture = _loaded.get();
}

void UIImage::SetFillAmount(float amount) {
    _fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

// t is a point of the rectangle in fractions (0,0 bottom-left, y up).
glm::vec2 UIImage::UVAt(glm::vec2 t) const {
    const glm::vec4& r = _sprite.uvRect;
    // Flips y, because v grows downwards from the top row. With the region (0, 0.5, 1, 0.5), the
    // bottom of the rectangle (t.y = 0) gets v = 1 and the top (t.y = 1) gets v = 0.5.
    return {r.x + t.x * r.z, r.y + (1.0f - t.y) * r.w};
}

void UIImage::Populate(UIDrawContext& context, const RectTransform& rect, float alpha) {
    glm::vec4 color = EffectiveColor(alpha);
    if (color.a <= 0.0f)
        return;
    UIRect r = rect.Rect();
    glm::vec2 t0(0.0f), t1(1.0f);
    if (Type == ImageType::Filled) {
        if (_fillAmount <= 0.0f)
            return;
        switch (Method) {
            case FillMethod::Horizontal:
                if (Origin == FillOrigin::Right) {
                    // Moves the near edge instead of the far one: a fill of 0.3 from the right
                    // covers the fractions 0.7 to 1.
                    t0.x = 1.0f - _fillAmount;
                } else {
                    t1.x = _fillAmount;
                }
                break;
            case FillMethod::Vertical:
                if (Origin == FillOrigin::Top) {
                    t0.y = 1.0f - _fillAmount;
                } else {
                    t1.y = _fillAmount;
                }
                break;
            case FillMethod::Radial360:
                // A full sweep needs no fan and falls through to the plain quad below.
                if (_fillAmount < 1.0f) {
                    context.UseTexture(_sprite.texture);
                    PopulateRadial(context, r.min, r.size, color);
                    return;
                }
                break;
        }
    }
    context.UseTexture(_sprite.texture);
    context.AddQuad(r.min + t0 * r.size, r.min + t1 * r.size, UVAt(t0), UVAt(t1), color);
}

// A fan from the centre over the part of the rectangle's outline the sweep has covered. The
// sweep runs in the rectangle's normalised square, so a quarter fill always ends at a corner
// whatever the aspect ratio.
void UIImage::PopulateRadial(UIDrawContext& context, glm::vec2 min, glm::vec2 size,
                             const glm::vec4& color) const {
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kTwoPi = 2.0f * kPi;
    float start = 0.0f;
    switch (Origin) {
        case FillOrigin::Right:
            start = 0.0f;
            break;
        case FillOrigin::Top:
            start = 0.5f * kPi;
            break;
        case FillOrigin::Left:
            start = kPi;
            break;
        case FillOrigin::Bottom:
            start = -0.5f * kPi;
            break;
    }
    const float dir = FillClockwise ? -1.0f : 1.0f;
    const float sweep = _fillAmount * kTwoPi;

    // Divides a direction by its larger component, which puts it on the outline of the square from
    // -1 to 1. For 45 degrees, (0.707, 0.707) becomes (1, 1). The divisor is at least about 0.707,
    // so it is never zero.
    auto boundary = [](float angle) {
        glm::vec2 d(std::cos(angle), std::sin(angle));
        float m = std::max(std::abs(d.x), std::abs(d.y));
        return d / m;
    };
    auto emit = [&](glm::vec2 q) {
        glm::vec2 t = q * 0.5f + 0.5f;
        return context.AddVertex(min + t * size, UVAt(t), color);
    };

    // Corners passed by the sweep, in the order it reaches them.
    float corners[4];
    for (int k = 0; k < 4; ++k) {
        float angle = 0.25f * kPi + 0.5f * kPi * static_cast<float>(k);
        // The angle travelled from the start to this corner in the sweep's direction. fmod keeps
        // the sign of its first operand, so negative results are wrapped into one turn. From the
        // top (90 degrees) clockwise, the corner at 45 is reached after 45 degrees and the one at
        // 135 after 315.
        float delta = std::fmod(dir * (angle - start), kTwoPi);
        if (delta < 0.0f)
            delta += kTwoPi;
        corners[k] = delta;
    }
    std::sort(corners, corners + 4);

    std::uint32_t centre = emit(glm::vec2(0.0f));
    std::uint32_t previous = emit(boundary(start));
    for (float delta : corners) {
        // A corner needs its own vertex, or the fan would cut straight across it. A clockwise
        // quarter fill from the top passes just the corner at 45 degrees and so makes two
        // triangles.
        if (delta <= 0.0f || delta >= sweep)
            continue;
        std::uint32_t next = emit(boundary(start + dir * delta));
        context.AddTriangle(centre, previous, next);
        previous = next;
    }
    std::uint32_t last = emit(boundary(start + dir * sweep));
    context.AddTriangle(centre, previous, last);
}

void UIImage::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("Type", Type);
    v("FillMethod", Method);
    v("FillOrigin", Origin);
    v("FillClockwise", FillClockwise);
    v("FillAmount", _fillAmount);
    v("Sprite", SpritePath);
    v("UVRect", _sprite.uvRect);
}

}  // namespace platform
