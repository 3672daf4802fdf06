#pragma once
// A scene with a screen canvas of the default reference resolution, and helpers to add
// rectangles to it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"

namespace platform::test {

struct RectDesc {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

class UITestScene : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        SetScreen(540, 960);
        canvasNode = scene.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvasNode->AddComponent<RectTransform>();
    }
    void TearDown() override { Time::SetFixedStep(0.0f); }

    void SetScreen(int w, int h) { scene.Module<RenderWorld>().SetScreenSize(w, h); }
    UISystem& UI() { return scene.Module<UISystem>(); }
    // One frame drawn after it ends, as the game's loop does.
    void Frame() {
        Time::Advance(0.0f);
        scene.Frame();
        renderer.Render(scene, RenderTarget{ScreenWidth(), ScreenHeight()});
    }
    int ScreenWidth() { return scene.Module<RenderWorld>().ScreenWidth(); }
    int ScreenHeight() { return scene.Module<RenderWorld>().ScreenHeight(); }

    Node* AddRect(const std::string& name, Node* parent, const RectDesc& desc) {
        Node* n = scene.CreateNode(name, parent ? parent : canvasNode);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors(desc.anchorMin, desc.anchorMax);
        rt->SetPivot(desc.pivot);
        rt->SetAnchoredPosition(desc.position);
        rt->SetSizeDelta(desc.size);
        return n;
    }
    // A rectangle of `size` canvas units centred at `center` (canvas units from the
    // canvas' centre, y up) with a raycast-target image.
    Node* AddImage(const std::string& name, Node* parent, glm::vec2 center, glm::vec2 size) {
        Node* n =
            AddRect(name, parent, RectDesc{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, center, size});
        n->AddComponent<UIImage>();
        return n;
    }
    // Screen pixels (y down) of a canvas point (units from the centre, y up) on 540×960.
    static glm::vec2 Screen(glm::vec2 canvasPoint) {
        return {270.0f + canvasPoint.x * 0.5f, 480.0f - canvasPoint.y * 0.5f};
    }

    Scene scene;
    NullRenderer renderer;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace platform::test
