#pragma once
// Materials and textures as authored assets, loaded by resource path through the asset store
// and cached for the library's life (they are shared by every renderer that names them).
//
// A material file ("Materials/Road" is <root>/Materials/Road.json):
//   {
//     "shader": "lit",               lit, unlit, transparent, water, sky (Material.h)
//     "renderQueue": 3000,           optional; -1 or absent: from the shader
//     "blend": "Additive",           optional, Alpha or Additive (blended queues only)
//     "cull": "Off",                 optional, Back, Front or Off
//     "properties": {
//       "_Color": [1, 0.5, 0, 1],    a colour: 3 or 4 numbers, or "#RRGGBB" / "#RRGGBBAA"
//       "_RippleSpeed": 1.5,         a float
//       "_MainTex": "Textures/Road", a texture by resource path (below)
//       "_MainTex": {"pattern": "Checker", "count": 8, ...}   or described inline
//     }
//   }
// A texture path names <root>/<path>.png, or when there is no such picture <root>/<path>.json
// holding a procedural texture description (ProceduralTexture.h).
//
// Components that author materials by path (MeshRenderer's "materials") resolve them through
// the current library, which the composition root sets once.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace platform {

class Assets;

class MaterialLibrary {
public:
    explicit MaterialLibrary(Assets& assets);

    // Throw DataError naming the file (and the property) on bad or missing data.
    std::shared_ptr<Material> LoadMaterial(std::string_view path);
    std::shared_ptr<Texture> LoadTexture(std::string_view path);
    // A material from a parsed document; `file` names it in errors.
    std::shared_ptr<Material> ParseMaterial(const nlohmann::json& document,
                                            const std::string& file);

    static MaterialLibrary* Current() { return s_current; }
    static void SetCurrent(MaterialLibrary* library) { s_current = library; }

private:
    std::shared_ptr<Texture> ParseTexture(const nlohmann::json& value, const std::string& where);

    Assets& _assets;
    std::unordered_map<std::string, std::shared_ptr<Material>> _materials;
    std::unordered_map<std::string, std::shared_ptr<Texture>> _textures;

    static inline MaterialLibrary* s_current = nullptr;
};

}  // namespace platform
