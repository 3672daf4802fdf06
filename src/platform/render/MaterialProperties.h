#pragma once
// Named shader properties: colours (also used for plain 4-vectors such as "_MainTex_ST"),
// floats and textures. A material holds one set; a renderer may hold another as its property
// block, whose entries override the material's for that renderer only. Lookups are linear:
// a set holds a handful of entries and names are short (no allocation to compare).
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

// Property names the built-in shaders read.
namespace ShaderProperty {
inline constexpr const char* Color = "_Color";                    // base colour, alpha = opacity
inline constexpr const char* MainTex = "_MainTex";                // base texture
inline constexpr const char* MainTexST = "_MainTex_ST";           // tiling (xy) and offset (zw)
inline constexpr const char* EmissionColor = "_EmissionColor";    // added after lighting
inline constexpr const char* TopColor = "_TopColor";              // sky: zenith
inline constexpr const char* HorizonColor = "_HorizonColor";      // sky: horizon
inline constexpr const char* BottomColor = "_BottomColor";        // sky: below the horizon
inline constexpr const char* Exponent = "_Exponent";              // sky: gradient sharpness
inline constexpr const char* RippleSpeed = "_RippleSpeed";        // water: phase speed
inline constexpr const char* RippleScale = "_RippleScale";        // water: waves per world unit
inline constexpr const char* RippleStrength = "_RippleStrength";  // water: normal tilt
inline constexpr const char* FoamColor = "_FoamColor";            // water: crest colour
}  // namespace ShaderProperty

class MaterialProperties {
public:
    void SetColor(std::string_view name, const glm::vec4& value) { Put(_colors, name, value); }
    void SetVector(std::string_view name, const glm::vec4& value) { SetColor(name, value); }
    void SetFloat(std::string_view name, float value) { Put(_floats, name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        Put(_textures, name, std::move(value));
    }

    // Null when absent.
    const glm::vec4* FindColor(std::string_view name) const { return Find(_colors, name); }
    const float* FindFloat(std::string_view name) const { return Find(_floats, name); }
    const std::shared_ptr<Texture>* FindTexture(std::string_view name) const {
        return Find(_textures, name);
    }

    glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(1.0f)) const {
        const glm::vec4* v = FindColor(name);
        return v ? *v : fallback;
    }
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        const float* v = FindFloat(name);
        return v ? *v : fallback;
    }
    // Null when absent.
    Texture* GetTexture(std::string_view name) const {
        const std::shared_ptr<Texture>* v = FindTexture(name);
        return v ? v->get() : nullptr;
    }
    bool HasProperty(std::string_view name) const {
        return FindColor(name) || FindFloat(name) || FindTexture(name);
    }

    bool Empty() const { return _colors.empty() && _floats.empty() && _textures.empty(); }
    void Clear() {
        _colors.clear();
        _floats.clear();
        _textures.clear();
    }

    const std::vector<std::pair<std::string, glm::vec4>>& Colors() const { return _colors; }
    const std::vector<std::pair<std::string, float>>& Floats() const { return _floats; }
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& Textures() const {
        return _textures;
    }

private:
    template <class V>
    static void Put(std::vector<std::pair<std::string, V>>& list, std::string_view name, V value) {
        for (auto& e : list) {
            if (e.first == name) {
                e.second = std::move(value);
                return;
            }
        }
        list.emplace_back(std::string(name), std::move(value));
    }
    template <class V>
    static const V* Find(const std::vector<std::pair<std::string, V>>& list,
                         std::string_view name) {
        for (const auto& e : list) {
            if (e.first == name)
                return &e.second;
        }
        return nullptr;
    }

    std::vector<std::pair<std::string, glm::vec4>> _colors;
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> _textures;
};

// Per-renderer overrides: same storage as a material's properties, no shader of its own.
using MaterialPropertyBlock = MaterialProperties;

}  // namespace platform
