#pragma once
// The level tools' side of BlobsPathGenerator: in a level document, every node that carries
// a BlobsPathGenerator is a food row; regenerating it runs the generator and writes its
// pickups back as the row's children (instances of the row's template, at their positions
// along the path), replacing the ones written before. The rest of the document is untouched.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "level/authoring/LevelJson.h"

namespace platform {
class Assets;
}

namespace game {

struct FoodRows {
    struct Row {
        std::string path;  // node path of the row in the level
        int count = 0;     // pickups laid
    };

    // Regenerates every row of `level` (read from `file`, named in errors). Throws DataError
    // for a row whose generator fields do not read.
    static std::vector<Row> Regenerate(LevelDocument& level, const std::string& file,
                                       platform::Assets& assets);

    // Adds a row node named `name` to the level root, or replaces the generator of the row
    // of that name, with a path through `points` (the row node's space, which is the level's
    // at position 0) and this spacing.
    static void AddRow(LevelDocument& level, const std::string& name,
                       const std::vector<glm::vec3>& points, float spacing,
                       const std::string& blobTemplate);
};

}  // namespace game
