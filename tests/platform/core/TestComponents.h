/*
 * Recorder callbacks append "tag.Callback" to one journal, which a test clears and then compares
 * as a whole sequence.
 */
#pragma once
// Small components that record what happens to them, shared by the core tests.
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace coretest {

using namespace platform;

// Being inline, the function has one static list for the whole program, so a test must clear what
// earlier ones left.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public ComponentT<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    Recorder() = default;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    std::string tag = "r";
    void Awake() override { Journal().push_back(tag + ".Awake"); }
    void OnEnable() override { Journal().push_back(tag + ".OnEnable"); }
    void Start() override { Journal().push_back(tag + ".Start"); }
    void Update() override { Journal().push_back(tag + ".Update"); }
    void LateUpdate() override { Journal().push_back(tag + ".LateUpdate"); }
    void OnDisable() override { Journal().push_back(tag + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(tag + ".OnDestroy"); }
    // Passes the tag on to instantiated copies, which then journal under the template's name.
    void Reflect(FieldVisitor& v) override { v("tag", tag); }
};

}  // namespace coretest
