// Data too deep or too large for the loaders is refused with one error naming the file and
// the place, before anything recursive touches it: the JSON text's nesting, node trees made
// deep by nested prefab instances, and trees built by code that are copied.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "platform/core/DataLimits.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/TreeCopy.h"

using namespace assettest;

namespace {

constexpr int kHostileDepth = 200000;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A node whose children nest `depth` levels: {"children": [{"children": [ ... ]}]}.
std::string ChildrenChain(int depth) {
    return R"({"name": "Deep")" + Repeat(R"(, "children": [{"name": "N")", depth) +
           Repeat("}]", depth) + "}";
}

std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}

TEST(DataShapeLimits, DeepJsonIsRefusedBeforeItIsBuilt) {
    ScratchRoot scratch;
    const std::string n = std::to_string(DataLimits::kMaxJsonDepth);
    scratch.Write("Configs/DeepArrays", Repeat("[", kHostileDepth) + Repeat("]", kHostileDepth));
    scratch.Write("Configs/DeepObjects", "// a comment with [[[ brackets\n{\"s\": \"[[[\"," +
                                             Repeat(R"("a": {)", kHostileDepth) +
                                             Repeat("}", kHostileDepth) + "}");
    scratch.Write("Levels/DeepChildren", ChildrenChain(kHostileDepth));
    // At the bound exactly: still data.
    scratch.Write("Configs/AtTheBound",
                  Repeat("[", DataLimits::kMaxJsonDepth) + Repeat("]", DataLimits::kMaxJsonDepth));
    Assets assets(scratch.Root());
    RegisterTestComponents(assets);

    EXPECT_EQ(ErrorOf([&] { assets.LoadJson("Configs/DeepArrays"); }),
              "Configs/DeepArrays.json: nested deeper than " + n +
                  " arrays and objects at line 1, column " + std::to_string(65));
    EXPECT_EQ(ErrorOf([&] { assets.LoadJson("Configs/DeepObjects"); }),
              "Configs/DeepObjects.json: nested deeper than " + n +
                  " arrays and objects at line 2, column " + std::to_string(12 + 6 * 64));
    EXPECT_EQ(ErrorOf([&] {
                  assets.LoadPrefab("Levels/DeepChildren");
              }).rfind("Levels/DeepChildren.json: nested deeper than " + n, 0),
              0u);
    EXPECT_NO_THROW(assets.LoadJson("Configs/AtTheBound"));

    // The worker thread reads through the same check; the handle carries the message.
    AssetHandle<Node> handle = assets.LoadAsync<Node>("Levels/DeepChildren");
    assets.WaitForWorker();
    assets.Update();
    EXPECT_EQ(handle.Status(), AsyncStatus::Failed);
    EXPECT_NE(handle.Error().find("Levels/DeepChildren.json: nested deeper than " + n),
              std::string::npos)
        << handle.Error();
}

TEST(DataShapeLimits, NestedInstancesMayNotMakeTheTreeTooDeep) {
    ScratchRoot scratch;
    // Each file is two nodes deep; every one holds an instance of the next.
    const int files = DataLimits::kMaxNodeDepth + 8;
    for (int i = 0; i < files; ++i) {
        std::string next = i + 1 < files ? R"(, "children": [{"prefab": "Prefabs/Chain)" +
                                               std::to_string(i + 1) + R"("}])"
                                         : "";
        scratch.Write("Prefabs/Chain" + std::to_string(i),
                      R"({"name": "C)" + std::to_string(i) + R"(")" + next + "}");
    }
    Assets assets(scratch.Root());
    const std::string error = ErrorOf([&] { assets.LoadPrefab("Prefabs/Chain0"); });
    EXPECT_NE(error.find("makes the tree " + std::to_string(DataLimits::kMaxNodeDepth + 1) +
                         " nodes deep (at most " + std::to_string(DataLimits::kMaxNodeDepth) + ")"),
              std::string::npos)
        << error;
    EXPECT_EQ(error.rfind("Prefabs/Chain", 0), 0u) << error;
    // A chain within the bound loads whole.
    const Node& fits = assets.LoadPrefab("Prefabs/Chain" + std::to_string(files - 10));
    EXPECT_EQ(TreeHeight(fits), 10);
}

// A straight chain built by code; taken apart from the leaf up, since a deep tree cannot be
// destroyed by recursion either.
class NodeChain {
public:
    explicit NodeChain(int depth) : _root(Node::Create("Top")) {
        _nodes.push_back(_root.get());
        for (int i = 1; i < depth; ++i)
            _nodes.push_back(_nodes.back()->AddChild("N"));
    }
    ~NodeChain() {
        for (std::size_t i = _nodes.size() - 1; i > 0; --i)
            _nodes[i - 1]->DetachChild(_nodes[i]);
    }
    NodeChain(const NodeChain&) = delete;
    NodeChain& operator=(const NodeChain&) = delete;
    const Node& Root() const { return *_root; }

private:
    std::unique_ptr<Node> _root;
    std::vector<Node*> _nodes;
};

TEST(DataShapeLimits, CopyingATreeBuiltTooDeepIsRefused) {
    NodeChain deep(kHostileDepth);
    EXPECT_EQ(TreeHeight(deep.Root()), kHostileDepth);
    EXPECT_EQ(ErrorOf([&] { CopyTree(deep.Root()); }),
              "node \"Top\": a tree " + std::to_string(kHostileDepth) +
                  " nodes deep cannot be copied (at most " +
                  std::to_string(DataLimits::kMaxNodeDepth) + ")");
    Scene scene;
    EXPECT_THROW(scene.Instantiate(deep.Root()), DataError);

    NodeChain fits(DataLimits::kMaxNodeDepth);
    EXPECT_EQ(TreeHeight(*CopyTree(fits.Root())), DataLimits::kMaxNodeDepth);
}

}  // namespace
