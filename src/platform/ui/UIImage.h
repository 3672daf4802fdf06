#pragma once
// A coloured rectangle, optionally textured with a region of a texture, optionally filled
// only in part: horizontally, vertically or radially (a clock sweep of 360 degrees).
#include <glm/glm.hpp>
#include <memory>

#include "platform/assets/AssetRef.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Texture;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the filled part starts. Horizontal: Left/Right; vertical: Bottom/Top; radial: the
// edge whose centre the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

template <>
struct EnumNames<ImageType> {
    static constexpr const char* names[] = {"Simple", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};
template <>
struct EnumNames<FillOrigin> {
    static constexpr const char* names[] = {"Left", "Right", "Bottom", "Top"};
};

// A picture: a texture and the part of it to show, as (u, v, width, height) in texture
// fractions with v measured from the texture's top row.
struct Sprite {
    const Texture* texture = nullptr;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

class UIImage : public ComponentT<UIImage, Graphic> {
public:
    static constexpr const char* kTypeName = "UIImage";

    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    FillOrigin Origin = FillOrigin::Left;
    // Radial fills sweep clockwise unless this is false.
    bool FillClockwise = true;
    // The picture as authored: a texture resource path, loaded through the current
    // MaterialLibrary when the image wakes (unless code has set a sprite by then).
    AssetRef<Texture> SpritePath;

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(const Sprite& sprite) { _sprite = sprite; }
    void SetSprite(const Texture* texture) { _sprite = Sprite{texture, {0.0f, 0.0f, 1.0f, 1.0f}}; }

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    void Prepare() override;
    void Awake() override;
    void Populate(UIDrawContext& context, const RectTransform& rect, float alpha) override;
    void Reflect(FieldVisitor& v) override;

private:
    void PopulateRadial(UIDrawContext& context, glm::vec2 min, glm::vec2 size,
                        const glm::vec4& color) const;
    glm::vec2 UVAt(glm::vec2 t) const;

    Sprite _sprite;
    std::shared_ptr<Texture> _loaded;  // keeps an authored picture alive
    float _fillAmount = 1.0f;
};

}  // namespace platform
