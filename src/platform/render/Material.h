#pragma once
// A material: the shader to draw with, its named properties, and how it blends. Built-in
// shaders (the GL renderer implements them; the null renderer only sorts by them):
//   "lit"          lambert from the scene's directional light + ambient, fog
//   "unlit"        colour × texture × vertex colour, fog
//   "transparent"  lit, alpha blended (the colour's alpha is the opacity), no depth write
//   "water"        lit, moving ripples from time, optionally alpha blended
//   "sky"          vertical gradient (_TopColor/_HorizonColor/_BottomColor) or _MainTex
//                  mapped by elevation; drawn behind everything as the scene's sky
// Any shader becomes transparent with a render queue of 2500 or more; "transparent" starts at
// 3000. Materials are shared by reference; a renderer's GetMaterial(i) copies one on first use
// so that edits stay local to that renderer.
#include <cstdint>
#include <string>

#include "platform/core/Reflect.h"
#include "platform/render/MaterialProperties.h"

namespace platform {

enum class BlendMode { Alpha, Additive };
enum class CullMode { Back, Front, Off };

template <>
struct EnumNames<BlendMode> {
    static constexpr const char* names[] = {"Alpha", "Additive"};
};
template <>
struct EnumNames<CullMode> {
    static constexpr const char* names[] = {"Back", "Front", "Off"};
};

namespace ShaderName {
inline constexpr const char* Lit = "lit";
inline constexpr const char* Unlit = "unlit";
inline constexpr const char* Transparent = "transparent";
inline constexpr const char* Water = "water";
inline constexpr const char* Sky = "sky";
}  // namespace ShaderName

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
// Queues from here on are drawn blended, back to front.
inline constexpr int FirstTransparent = 2500;
}  // namespace RenderQueue

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string name;
    std::string shader = ShaderName::Lit;
    // -1: from the shader (Transparent for "transparent", Geometry otherwise).
    int renderQueue = -1;
    BlendMode blend = BlendMode::Alpha;
    CullMode cull = CullMode::Back;
    MaterialProperties properties;

    int Queue() const;
    bool IsTransparent() const { return Queue() >= RenderQueue::FirstTransparent; }

    // "_Color", white when unset.
    glm::vec4 Color() const { return properties.GetColor(ShaderProperty::Color); }
    void SetColor(const glm::vec4& c) { properties.SetColor(ShaderProperty::Color, c); }
    Texture* MainTexture() const { return properties.GetTexture(ShaderProperty::MainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) {
        properties.SetTexture(ShaderProperty::MainTex, std::move(t));
    }

    void SetColor(std::string_view n, const glm::vec4& v) { properties.SetColor(n, v); }
    void SetVector(std::string_view n, const glm::vec4& v) { properties.SetColor(n, v); }
    void SetFloat(std::string_view n, float v) { properties.SetFloat(n, v); }
    void SetTexture(std::string_view n, std::shared_ptr<Texture> t) {
        properties.SetTexture(n, std::move(t));
    }
    glm::vec4 GetColor(std::string_view n) const { return properties.GetColor(n); }
    float GetFloat(std::string_view n) const { return properties.GetFloat(n); }
    Texture* GetTexture(std::string_view n) const { return properties.GetTexture(n); }
    bool HasProperty(std::string_view n) const { return properties.HasProperty(n); }
};

}  // namespace platform
