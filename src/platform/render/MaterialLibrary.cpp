/*
 * Turns JSON documents and PNG files into shared materials and textures, cached by resource path.
 * LoadMaterial passes the document to ParseMaterial, which reads the fixed keys through a
 * reflected header and then walks the open-ended properties, choosing float, colour or texture
 * from each value's JSON kind. Texture values go to ParseTexture, which either calls LoadTexture
 * or builds a procedural texture in place. A cache entry is added only once loading has succeeded,
 * so a path that failed is tried afresh at the next call.
 */
#include "platform/render/MaterialLibrary.h"

#include <fmt/format.h>
#include <filesystem>

#include "platform/assets/Assets.h"
#include "platform/assets/JsonReader.h"
#include "platform/core/Errors.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/TextureIO.h"

namespace platform {
namespace {

// The material's own keys; "properties" is read by hand (its keys are open-ended).
struct MaterialHeader {
    // These defaults equal Material's own, because ParseMaterial copies all four fields over
    // whether or not the document names them.
    std::string shader = ShaderName::Lit;
    int renderQueue = -1;
    BlendMode blend = BlendMode::Alpha;
    CullMode cull = CullMode::Back;

    void Reflect(FieldVisitor& v) {
        v("shader", shader);
        v("renderQueue", renderQueue);
        v("blend", blend);
        v("cull", cull);
    }
};

// Returns -1 for a character that is not a hex digit, which ParseHexColor relies on to reject the
// string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes 7 or 9 characters and leaves it to the caller to check the leading '#'. Each step of i
// reads one pair: "#FF8000" gives 255, 128 and 0 over 255, or (1, 0.502, 0), and alpha stays 1.
// `out` is written only on success.
bool ParseHexColor(const std::string& s, glm::vec4& out) {
    if (s.size() != 7 && s.size() != 9)
        return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

MaterialLibrary::MaterialLibrary(Assets& assets) : _assets(assets) {}

// Every caller with the same path gets the same object, so an edit through one pointer shows for
// all holders.
std::shared_ptr<Material> MaterialLibrary::LoadMaterial(std::string_view path) {
    std::string key(path);
    if (auto it = _materials.find(key); it != _materials.end())
        return it->second;
    std::shared_ptr<const nlohmann::json> doc = _assets.LoadJson(path);
    auto material = ParseMaterial(*doc, key + ".json");
    material->name = key;
    _materials.emplace(key, material);
    return material;
}

std::shared_ptr<Material> MaterialLibrary::ParseMaterial(const nlohmann::json& doc,
                                                         const std::string& file) {
    if (!doc.is_object())
        throw DataError(file + ": a material is a JSON object");
    MaterialHeader header;
    JsonReader reader(doc, DataLocation{file, {}, {}});
    reader.SetReserved({"properties"});
    reader.Read(header);
    auto m = std::make_shared<Material>(header.shader);
    m->renderQueue = header.renderQueue;
    m->blend = header.blend;
    m->cull = header.cull;
    auto props = doc.find("properties");
    if (props == doc.end())
        return m;
    if (!props->is_object())
        throw DataError(file + ": field \"properties\": expected an object");
    for (auto it = props->begin(); it != props->end(); ++it) {
        const std::string& name = it.key();
        const nlohmann::json& v = it.value();
        const std::string where = fmt::format("{}: property \"{}\"", file, name);
        glm::vec4 color;
        if (v.is_number()) {
            m->SetFloat(name, v.get<float>());
        } else if (v.is_array()) {
            if (v.size() != 3 && v.size() != 4)
                throw DataError(where + ": a colour has 3 or 4 numbers");
            // Alpha starts at 1, so an array of three numbers is an opaque colour.
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number())
                    throw DataError(where + ": a colour has 3 or 4 numbers");
                c[i] = v[i].get<float>();
            }
            // A leading '#' always means a colour, so a texture path cannot begin with one; a
            // malformed colour is an error and is not retried as a path.
            m->SetColor(name, glm::vec4(c[0], c[1], c[2], c[3]));
        } else if (v.is_string() && !v.get<std::string>().empty() &&
                   v.get<std::string>()[0] == '#') {
            if (!ParseHexColor(v.get<std::string>(), color)) {
                throw DataError(where + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            }
            m->SetColor(name, color);
        } else if (v.is_string() || v.is_object()) {
            m->SetTexture(name, ParseTexture(v, where));
        } else {
            // Reached by true, false and null, the JSON kinds no branch above accepts.
            throw DataError(fmt::format("{}: expected a number, a colour or a texture, got {}",
                                        where, JsonReader::KindOf(v)));
        }
    }
    return m;
}

// A path shares the cached texture, but an inline description builds a new one for each property
// that holds it, even when two are identical.
std::shared_ptr<Texture> MaterialLibrary::ParseTexture(const nlohmann::json& value,
                                                       const std::string& where) {
    if (value.is_string()) {
        try {
            return LoadTexture(value.get<std::string>());
        } catch (const DataError& e) {
            // Rethrown with the property in front, so the message names both the material's
            // property and the texture's own problem.
            throw DataError(where + ": " + e.what());
        }
    }
    ProceduralTextureDesc desc;
    JsonReader::ReadRecord(value, desc, DataLocation{where, {}, {}});
    try {
        return ProceduralTexture::Create(desc);
    } catch (const std::invalid_argument& e) {
        // Bad descriptions surface as DataError, the type callers are told to expect, with the
        // location added.
        throw DataError(where + ": " + e.what());
    }
}

std::shared_ptr<Texture> MaterialLibrary::LoadTexture(std::string_view path) {
    std::string key(path);
    if (auto it = _textures.find(key); it != _textures.end())
        return it->second;
    std::shared_ptr<Texture> texture;
    std::filesystem::path png = _assets.FileOf(path, ".png");
    // The picture wins when both files exist; the JSON description is then not read.
    if (std::filesystem::exists(png)) {
        texture = TextureIO::LoadPng(png.string());
        texture->mipmaps = true;
    } else {
        std::shared_ptr<const nlohmann::json> doc = _assets.LoadJson(path);
        ProceduralTextureDesc desc;
        JsonReader::ReadRecord(*doc, desc, DataLocation{key + ".json", {}, {}});
        try {
            texture = ProceduralTexture::Create(desc);
        } catch (const std::invalid_argument& e) {
            throw DataError(key + ".json: " + e.what());
        }
    }
    // Set for both sources, so a texture loaded by path carries that path as its name.
    texture->name = key;
    _textures.emplace(key, texture);
    return texture;
}

}  // namespace platform
