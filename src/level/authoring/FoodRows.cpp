/*
 * Edits food rows directly in a level's JSON document. Regenerate walks the nodes, and for each
 * row runs the real generator on a temporary node and writes the pickups it lays back as children.
 * AddRow only writes the generator's settings and lays nothing, so Regenerate has to follow it.
 * Rows are rewritten in place one after another, so when one throws, the rows before it are
 * already changed.
 */
#include "level/authoring/FoodRows.h"

#include <cmath>
#include <memory>

#include "level/BlobsPathGenerator.h"
#include "platform/assets/Assets.h"
#include "platform/assets/JsonReader.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"

namespace game {

namespace {

// Positions are written to a millimetre: enough for placement, and stable across runs. Whole
// numbers are written as such, as an author would.
LevelDocument Rounded(float v) {
    // Widening to double first lets the decimals come out short: 0.1f is about 0.100000001 as a
    // double and is written as 0.1, and 1.23456 becomes 1.235.
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // The bound keeps the cast within long long and turns away infinity, which equals its own
    // floor. A tiny negative such as -0.0004 rounds to minus zero and is written as a plain 0.
    if (r == std::floor(r) && std::abs(r) < 1e9)
        return LevelDocument(static_cast<long long>(r));
    return LevelDocument(r);
}

LevelDocument Point(const glm::vec3& p) {
    LevelDocument point = LevelDocument::array();
    point.push_back(Rounded(p.x));
    point.push_back(Rounded(p.y));
    point.push_back(Rounded(p.z));
    return point;
}

// A row's keys in the order an author writes a node: its own properties, then its
// components, then its children.
void PutComponentsBeforeChildren(LevelDocument& node) {
    auto children = node.find("children");
    if (children == node.end())
        return;
    // The value is moved out first because erase destroys it. Inserting the key again puts it
    // last, given a document that keeps insertion order.
    LevelDocument moved = std::move(*children);
    node.erase("children");
    node["children"] = std::move(moved);
}

// Returns the first match as a pointer into the components array, so it must not be used after
// that array grows.
LevelDocument* FindGenerator(LevelDocument& node) {
    auto components = node.find("components");
    if (components == node.end() || !components->is_array())
        return nullptr;
    for (auto& c : *components) {
        if (c.is_object() && c.value("type", "") == BlobsPathGenerator::kTypeName)
            return &c;
    }
    return nullptr;
}

std::string NameOf(const LevelDocument& node, const std::string& fallback) {
    auto name = node.find("name");
    return name != node.end() && name->is_string() ? name->get<std::string>() : fallback;
}

void RegenerateRow(LevelDocument& node, LevelDocument& component, const std::string& path,
                   const std::string& file, platform::Assets& assets,
                   std::vector<FoodRows::Row>& rows) {
    // Goes through text to turn the document's type into the plain nlohmann::json given to the
    // reader.
    const nlohmann::json fields = nlohmann::json::parse(component.dump());
    auto generator = std::make_unique<BlobsPathGenerator>();
    platform::JsonReader reader(fields,
                                platform::DataLocation{file, path, BlobsPathGenerator::kTypeName},
                                platform::JsonReader::Mode::Prefab);
    // These two keys belong to the component entry, not to the generator's own fields.
    reader.SetReserved({"type", "enabled"});
    reader.Read(*generator);
    const std::string blobTemplate = generator->_blobTemplate.path;
    if (blobTemplate.empty()) {
        throw platform::DataError(file + ": node \"" + path +
                                  "\": component BlobsPathGenerator: field \"_blobTemplate\": "
                                  "no food template is named");
    }
    // Everything in the buffer is written back as a pickup below, so it may hold only what this
    // run lays.
    generator->_blobsBuffer.clear();

    // The temporary node stays at the origin and does not take the row's position from the
    // document; the pickups' local positions are therefore in the row's space, as children need
    // them. It also owns the generator, so `laid` is valid only until this function returns.
    platform::Node row(NameOf(node, "Row"));
    auto* laid = static_cast<BlobsPathGenerator*>(row.AddComponent(std::move(generator)));
    try {
        laid->Generate(assets.LoadPrefab(blobTemplate));
    } catch (const std::invalid_argument& e) {
        throw platform::DataError(file + ": node \"" + path +
                                  "\": component BlobsPathGenerator: field \"_path\": " + e.what());
    }

    LevelDocument children = LevelDocument::array();
    if (auto old = node.find("children"); old != node.end() && old->is_array()) {
        // Only instances of this row's template are dropped, matched by prefab path alone, so one
        // placed by hand goes too. Other children stay, ahead of the new pickups: a template A
        // with children A, lamp, A and three pickups laid gives lamp, A, A, A.
        for (auto& child : *old) {
            if (!(child.is_object() && child.value("prefab", "") == blobTemplate))
                children.push_back(child);
        }
    }
    for (const platform::Node* blob : laid->_blobsBuffer) {
        const glm::vec3 p = blob->LocalPosition();
        LevelDocument entry = LevelDocument::object();
        entry["prefab"] = blobTemplate;
        entry["name"] = blob->Name();
        entry["position"] = Point(p);
        children.push_back(std::move(entry));
    }
    // The document is first written here, after reading and generating, so a row that throws is
    // left as it was.
    component["_blobsCount"] = laid->_blobsCount;
    node["children"] = std::move(children);
    PutComponentsBeforeChildren(node);
    rows.push_back({path, laid->_blobsCount});
}

void Walk(LevelDocument& node, const std::string& path, const std::string& file,
          platform::Assets& assets, std::vector<FoodRows::Row>& rows) {
    // The search stops at a row: its children are its pickups, and a generator nested below it is
    // not run.
    if (LevelDocument* generator = FindGenerator(node)) {
        RegenerateRow(node, *generator, path, file, assets, rows);
        return;
    }
    auto children = node.find("children");
    if (children == node.end() || !children->is_array())
        return;
    for (auto& child : *children) {
        // The path serves errors and the result; an unnamed child of "Level" shows as
        // "Level/Node".
        if (child.is_object())
            Walk(child, path + "/" + NameOf(child, "Node"), file, assets, rows);
    }
}

}  // namespace

std::vector<FoodRows::Row> FoodRows::Regenerate(LevelDocument& level, const std::string& file,
                                                platform::Assets& assets) {
    std::vector<Row> rows;
    // The fallback name for a root without one: "levels/level_3.json" gives "level_3".
    std::string base = file;
    if (auto slash = base.find_last_of('/'); slash != std::string::npos)
        base = base.substr(slash + 1);
    if (auto dot = base.rfind(".json"); dot != std::string::npos)
        base = base.substr(0, dot);
    Walk(level, NameOf(level, base), file, assets, rows);
    return rows;
}

void FoodRows::AddRow(LevelDocument& level, const std::string& name,
                      const std::vector<glm::vec3>& points, float spacing,
                      const std::string& blobTemplate) {
    LevelDocument path = LevelDocument::array();
    for (const glm::vec3& p : points)
        path.push_back(Point(p));
    if (!level.contains("children") || !level["children"].is_array())
        level["children"] = LevelDocument::array();
    LevelDocument* row = nullptr;
    // There is no early exit, so among children of the same name the last one is used.
    for (auto& child : level["children"]) {
        if (child.is_object() && child.value("name", "") == name)
            row = &child;
    }
    if (!row) {
        LevelDocument created = LevelDocument::object();
        created["name"] = name;
        level["children"].push_back(std::move(created));
        // Taken only after push_back, since growing the array can move its elements.
        row = &level["children"].back();
    }
    // An existing generator is kept and just its path, template and spacing are overwritten; its
    // other fields stay as authored.
    LevelDocument* generator = FindGenerator(*row);
    if (!generator) {
        if (!row->contains("components"))
            (*row)["components"] = LevelDocument::array();
        LevelDocument created = LevelDocument::object();
        created["type"] = BlobsPathGenerator::kTypeName;
        (*row)["components"].push_back(std::move(created));
        generator = &(*row)["components"].back();
    }
    (*generator)["_path"] = {{"points", path}};
    (*generator)["_blobTemplate"] = blobTemplate;
    (*generator)["_distanceBetweenNodes"] = spacing;
}

}  // namespace game
