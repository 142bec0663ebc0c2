// The sprite pass keeps its draw order sorted as sprites come, go, switch on and off and change
// order, instead of sorting every frame; and each sprite keeps its world pose until something in
// its transform chain changes. Both must draw exactly what a fresh sort and a fresh pose would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() {
        camera = engine.CreateGameObject("Main Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        Camera::SetMain(camera);
    }

    // A blank sprite whose tint's red channel carries an id, so draw calls can be told apart.
    SpriteRenderer* Sprite(int id, Vec2 at = {}, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateGameObject(std::string("S").append(std::to_string(id)), parent);
        go->GetTransform().SetPosition({at.x, at.y, 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetColor({static_cast<float>(id) / 1000.0f, 0, 0, 1});
        return sr;
    }
    static int IdOf(const SpriteRenderer* sr) {
        return static_cast<int>(std::lround(sr->GetColor().r * 1000));
    }

    std::vector<int> DrawnIds() const {
        std::vector<int> ids;
        for (auto& c : device.Calls())
            if (c.kind == NullRenderDevice::CallKind::Texture)
                ids.push_back(static_cast<int>(std::lround(c.color.r * 1000)));
        return ids;
    }
    const NullRenderDevice::DrawCall* CallFor(int id) const {
        for (auto& c : device.Calls())
            if (c.kind == NullRenderDevice::CallKind::Texture && std::lround(c.color.r * 1000) == id)
                return &c;
        return nullptr;
    }
    // What the pass must draw: every live, active and enabled sprite on screen, sorted from
    // scratch by layer, order and creation.
    std::vector<int> Expected(const std::vector<Ref<SpriteRenderer>>& all) const {
        std::vector<SpriteRenderer*> live;
        for (const auto& r : all)
            if (SpriteRenderer* s = r.Get(); s && s->IsActiveAndEnabled()) live.push_back(s);
        std::sort(live.begin(), live.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
            if (a->GetSortingLayer() != b->GetSortingLayer())
                return a->GetSortingLayer() < b->GetSortingLayer();
            if (a->GetSortingOrder() != b->GetSortingOrder())
                return a->GetSortingOrder() < b->GetSortingOrder();
            return a->CreationSerial() < b->CreationSerial();
        });
        std::vector<int> ids;
        for (SpriteRenderer* s : live) ids.push_back(IdOf(s));
        return ids;
    }
    // Where a sprite of one unit square at this pose lands on screen, worked out from scratch.
    Rect Placed(const Transform& t) const {
        const Transform::WorldPose pose = t.GetWorldPose();
        const Rect vp = device.Viewport();
        const float ppu = camera->PixelsPerUnit(vp);
        const Vec2 at = camera->WorldToScreen(pose.position, vp);
        const float w = std::fabs(pose.scale.x) * ppu, h = std::fabs(pose.scale.y) * ppu;
        return {at.x - 0.5f * w, at.y - 0.5f * h, w, h};
    }
    void ExpectPlaced(int id, const Transform& t) const {
        const NullRenderDevice::DrawCall* c = CallFor(id);
        ASSERT_NE(c, nullptr) << "sprite " << id << " not drawn";
        const Rect want = Placed(t);
        EXPECT_FLOAT_EQ(c->dst.x, want.x) << id;
        EXPECT_FLOAT_EQ(c->dst.y, want.y) << id;
        EXPECT_FLOAT_EQ(c->dst.w, want.w) << id;
        EXPECT_FLOAT_EQ(c->dst.h, want.h) << id;
        EXPECT_FLOAT_EQ(c->rotationDeg, -t.GetWorldPose().rotation) << id;
    }

    Engine engine{3};
    NullRenderDevice device{{1920, 1080}};
    Renderer renderer{engine, device};
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(DrawListTest, TheKeptOrderMatchesAFreshSortThroughAnyChanges) {
    RandomGenerator rnd(99);
    std::vector<Ref<SpriteRenderer>> all;
    int next = 1;
    auto make = [&] {
        SpriteRenderer* s = Sprite(next++, {rnd.Range(-3.0f, 3.0f), rnd.Range(-3.0f, 3.0f)});
        s->SetSortingLayer(rnd.Range(0, 3) * 100 - 100);
        s->SetSortingOrder(rnd.Range(-2, 3));
        all.emplace_back(s);
    };
    for (int i = 0; i < 40; ++i) make();
    for (int frame = 0; frame < 60; ++frame) {
        // A few of everything that touches the order, every frame.
        for (int k = 0; k < 3; ++k) {
            SpriteRenderer* s = all[static_cast<size_t>(rnd.Range(0, static_cast<int>(all.size())))].Get();
            if (!s) continue;
            switch (rnd.Range(0, 6)) {
                case 0:
                    s->SetSortingOrder(rnd.Range(-2, 3));
                    break;
                case 1:
                    s->SetSortingLayer(rnd.Range(0, 3) * 100 - 100);
                    break;
                case 2:
                    s->SetEnabled(!s->Enabled());
                    break;
                case 3:
                    s->GetGameObject()->SetActive(!s->GetGameObject()->ActiveSelf());
                    break;
                case 4:
                    engine.Destroy(s);
                    break;
                default:
                    make();
                    break;
            }
        }
        // What the pass draws is what it held at the end of the frame's changes.
        const std::vector<int> want = Expected(all);
        engine.Tick(0.016f);
        EXPECT_EQ(DrawnIds(), want) << "frame " << frame;
        std::vector<int> listed;
        for (Renderable* r : renderer.CollectDrawList())
            listed.push_back(IdOf(static_cast<SpriteRenderer*>(r)));
        EXPECT_EQ(listed, Expected(all)) << "frame " << frame;
    }
}

TEST_F(DrawListTest, ASpriteMarkedForDestructionIsNotDrawnWhileItsObjectsStillAre) {
    SpriteRenderer* a = Sprite(1);
    SpriteRenderer* b = Sprite(2);
    SpriteRenderer* c = Sprite(3);
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2, 3}));
    engine.Destroy(a);                   // the component: gone from this frame's pass
    engine.Destroy(b->GetGameObject());  // the object: drawn in the frame it is destroyed
    c->GetGameObject()->SetActive(false);
    c->GetGameObject()->SetActive(true);
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3}));
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{3}));
}

TEST_F(DrawListTest, CulledSpritesComeBackWhenTheyOrAnythingAboveThemMoves) {
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* mid = engine.CreateGameObject("Mid", root);
    SpriteRenderer* deep = Sprite(1, {0, 0}, mid);
    SpriteRenderer* other = Sprite(2, {40, 0});
    GameObject* elsewhere = engine.CreateGameObject("Elsewhere");
    elsewhere->GetTransform().SetPosition({-2, 1, 0});
    engine.Tick(0.016f);
    ExpectPlaced(1, deep->GetTransform());
    EXPECT_EQ(CallFor(2), nullptr) << "off screen";

    // Each change up the chain is drawn at once: the root, the middle, the sprite itself.
    root->GetTransform().SetPosition({50, 0, 0});
    engine.Tick(0.016f);
    EXPECT_EQ(CallFor(1), nullptr) << "its root took it off screen";
    root->GetTransform().SetPosition({1, 1, 0});
    mid->GetTransform().SetLocalRotation(30);
    engine.Tick(0.016f);
    ExpectPlaced(1, deep->GetTransform());
    mid->GetTransform().SetLocalScale({2, -1, 1});
    deep->GetTransform().SetLocalPosition({0.5f, 0.25f, 0});
    engine.Tick(0.016f);
    ExpectPlaced(1, deep->GetTransform());

    // Re-parented: it now follows its new parent only.
    deep->GetGameObject()->SetParent(elsewhere, false);
    engine.Tick(0.016f);
    ExpectPlaced(1, deep->GetTransform());
    root->GetTransform().SetPosition({3, 3, 0});
    elsewhere->GetTransform().SetLocalRotation(-45);
    engine.Tick(0.016f);
    ExpectPlaced(1, deep->GetTransform());

    // Moved in by a tween, frame by frame.
    Tweens::DOMove(other->GetTransform(), {1, -1, 0}, 0.1f);
    for (int i = 0; i < 10; ++i) {
        engine.Tick(0.016f);
        if (const NullRenderDevice::DrawCall* c = CallFor(2)) {
            (void)c;
            ExpectPlaced(2, other->GetTransform());
        }
    }
    ExpectPlaced(2, other->GetTransform());

    // A copy draws at its own place, and the old parent going does not upset it.
    GameObject* copy = engine.Instantiate(*deep->GetGameObject(), root);
    copy->GetComponent<SpriteRenderer>()->SetColor({0.003f, 0, 0, 1});
    engine.Destroy(elsewhere);
    engine.Tick(0.016f);  // drawn a last time in the frame its parent is destroyed
    engine.Tick(0.016f);
    ExpectPlaced(3, copy->GetTransform());
    EXPECT_EQ(CallFor(1), nullptr) << "gone with its parent";
    root->GetTransform().SetPosition({-1, 0, 0});
    engine.Tick(0.016f);
    ExpectPlaced(3, copy->GetTransform());
}
