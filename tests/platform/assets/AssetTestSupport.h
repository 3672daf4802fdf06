/*
 * Gives the asset tests types to load and a place to load them from. The records and components
 * name their fields through Reflect, and components must be registered with a store before it can
 * build prefabs that use them. Tests read either the fixed data folder or a ScratchRoot they fill
 * themselves.
 */
#pragma once
// Components, records and a scratch asset root shared by the asset tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/assets/AssetRef.h"
#include "platform/assets/Assets.h"
#include "platform/core/Curve.h"
#include "platform/core/Node.h"

namespace assettest {

using namespace platform;

enum class Speed { Slow, Fast, Ludicrous };

}  // namespace assettest

namespace platform {
// Specialized in the namespace of the primary template, and ahead of the types below so that it is
// known before a field of this enum is visited. The names follow the order of the enumerators.
template <>
struct EnumNames<assettest::Speed> {
    static constexpr const char* names[] = {"Slow", "Fast", "Ludicrous"};
};
}  // namespace platform

namespace assettest {

struct Stage {
    float speed = 1.0f;
    int steps = 3;
    // The strings are the keys in the JSON, and load errors quote them, so renaming one breaks the
    // data files that use it.
    void Reflect(FieldVisitor& v) {
        v("speed", speed);
        v("steps", steps);
    }
};

// Every kind of field the reader and writer know.
struct TestConfig {
    bool flag = false;
    int count = 0;
    float ratio = 0.0f;
    std::string title;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat tilt{1.0f, 0.0f, 0.0f, 0.0f};
    Curve curve;
    Speed speed = Speed::Slow;
    Stage stage;
    std::vector<Stage> stages;
    std::vector<int> numbers;
    std::vector<std::string> names;
    std::vector<bool> switches;
    AssetRef<Node> level;
    std::vector<AssetRef<Node>> levels;

    void Reflect(FieldVisitor& v) {
        v("flag", flag);
        v("count", count);
        v("ratio", ratio);
        v("title", title);
        v("size", size);
        v("offset", offset);
        v("colour", colour);
        v("tilt", tilt);
        v("curve", curve);
        v("speed", speed);
        v("stage", stage);
        v("stages", stages);
        v("numbers", numbers);
        v("names", names);
        v("switches", switches);
        v("level", level);
        v("levels", levels);
    }
};

class Food : public ComponentT<Food> {
public:
    static constexpr const char* kTypeName = "Food";
    int value = 1;
    // Points at a node elsewhere in the prefab. In an instantiated copy it must point at the
    // copy's own node, which the async tests check.
    Node* target = nullptr;
    Speed speed = Speed::Slow;
    void Reflect(FieldVisitor& v) override {
        v("value", value);
        v("target", target);
        v("speed", speed);
    }
};

class Mouth : public ComponentT<Mouth> {
public:
    static constexpr const char* kTypeName = "Mouth";
    Food* favourite = nullptr;
    std::vector<Node*> teeth;
    glm::vec4 colour{1.0f};
    void Reflect(FieldVisitor& v) override {
        v("favourite", favourite);
        v("teeth", teeth);
        v("colour", colour);
    }
};

// Has to run before a prefab with these components is loaded; an unregistered type makes the load
// fail.
inline void RegisterTestComponents(Assets& assets) {
    assets.Components().Register<Food>();
    assets.Components().Register<Mouth>();
}

// The macro must be defined wherever this header is compiled, as the function is built in every
// file that includes it.
inline std::string DataDir() {
    return COILRUN_TEST_ASSETS;
}

// A fresh asset root in the temp directory, removed afterwards; files are written from text.
class ScratchRoot {
public:
    // Two random numbers in the name keep test processes running side by side apart. The root is
    // one level down, so files outside it are still within the folder that gets removed.
    ScratchRoot() {
        std::random_device rd;
        _dir = std::filesystem::temp_directory_path() /
               ("coilrun-assets-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(_dir / "root");
    }
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    ~ScratchRoot() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // A copy would delete the folder while the other object still used it.
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    std::filesystem::path Root() const { return _dir / "root"; }
    // Outside the root, for files that must stay unreachable.
    std::filesystem::path Outside() const { return _dir; }

    void Write(const std::string& resourcePath, const std::string& text) const {
        WriteFile(Root() / (resourcePath + ".json"), text);
    }
    // Takes a full path, so it can also write outside the root. The stream is a temporary that
    // closes at the end of its statement, so the text is on disk before a load follows.
    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path _dir;
};

}  // namespace assettest
