/*
 * Builds a small underwater scene: a camera, two background strips, three fish and a caption
 * overlay. Each fish is a root object with child objects for the tail, the fin and the bubble
 * trail, so moving or mirroring the root carries the whole fish. The swim clip's tracks bear the
 * names of the tail and fin children, so those names must stay in step. Descriptors and pictures
 * are looked up as the scene is built, and plain shapes stand in where a picture is absent. After
 * that, DemoSwimmer moves each fish every frame.
 */
#include "app/demo.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/render/skeletal_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"

using namespace engine;

namespace {

// Swims across the view and turns at the edges, bobbing a little.
class DemoSwimmer : public Component {
public:
    // Units per second; the sign is the heading, and Update flips it at the edges.
    float _speed = 1.5f;
    // The fish turns at this distance either side of x = 0, not of its starting point.
    float _range = 7.5f;
    // Height the bob swings around; Update overwrites y from it, so moving the transform's y
    // directly has no lasting effect.
    float _baseY = 0;
    // Running time fed to the sine; different starting values keep the fish from bobbing in step.
    float _phase = 0;

    void Update() override {
        Transform& t = GetTransform();
        Vec3 p = t.Position();
        p.x += _speed * Time::DeltaTime();
        // Turns only while still heading outwards. Without the test on the speed's sign, a fish
        // still past the edge on the next frame would flip again and jitter there.
        if ((p.x > _range && _speed > 0) || (p.x < -_range && _speed < 0)) _speed = -_speed;
        _phase += Time::DeltaTime();
        // The bob reaches 0.15 units up and down and repeats about every 3.14 seconds, as the
        // phase is doubled.
        p.y = _baseY + 0.15f * std::sin(_phase * 2.0f);
        t.SetPosition(p);
        // Fish face right; swimming left mirrors the whole fish, parts and all.
        Vec3 s = t.LocalScale();
        // The absolute value comes first, so the sign depends on the heading alone and the size is
        // kept however often the fish turns.
        s.x = (_speed < 0 ? -1.0f : 1.0f) * std::fabs(s.x);
        t.SetLocalScale(s);
    }
};

// The caption, drawn as an overlay until the UI canvas has text widgets of its own.
class DemoCaption : public Component {
public:
    // Without a renderer nothing is registered and the id stays 0, which OnDisable reads as
    // nothing to remove.
    void OnEnable() override {
        if (Renderer* r = Renderer::Current())
            _pass = r->AddOverlayPass(100, [](RenderDevice& d) {
                Rect vp = d.Viewport();
                // Sizes and offsets are given for a picture 1080 high and scaled from there: at
                // 720 the factor is 2/3, so the title is 48 and the hint 20. The floor of 8 keeps
                // the text from shrinking to nothing in a tiny window.
                float k = vp.h / 1080.0f;
                int big = std::max(8, static_cast<int>(std::lround(72 * k)));
                int small = std::max(8, static_cast<int>(std::lround(30 * k)));
                const char* title = "Bladefin";
                Vec2 size = d.MeasureText(title, big);
                Vec2 at{vp.x + (vp.w - size.x) * 0.5f, vp.y + 40 * k};
                // The shadow goes first so that the title, drawn next at its unshifted place,
                // covers it.
                d.DrawText(title, {at.x + 4 * k, at.y + 4 * k}, big, {0, 0, 0, 0.45f});
                d.DrawText(title, at, big, {1, 0.93f, 0.55f, 1});
                const char* hint = "F11: fullscreen";
                Vec2 hs = d.MeasureText(hint, small);
                d.DrawText(hint, {vp.x + (vp.w - hs.x) * 0.5f, vp.y + vp.h - hs.y - 30 * k}, small,
                           {1, 1, 1, 0.8f});
            });
    }
    void OnDisable() override {
        if (Renderer* r = Renderer::Current(); r && _pass) r->RemoveOverlayPass(_pass);
        // Forgetting the id keeps a later disable from removing the same pass twice.
        _pass = 0;
    }

private:
    Renderer::PassId _pass = 0;
};

// Takes only an array of exactly two numbers; a missing key, null or any other shape gives the
// fallback instead of an exception.
Vec2 ReadVec2(const nlohmann::json& j, Vec2 fallback) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return {j[0].get<float>(), j[1].get<float>()};
    return fallback;
}

// The fallback colour and size count only when the sprite name is empty or the resource does not
// exist; with a picture they are ignored.
SpriteRenderer* AddSprite(GameObject* go, const std::string& sprite, int order, Color fallback,
                          Vec2 fallbackSize) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    if (!sprite.empty() && Resources::Current().Exists(sprite)) {
        sr->SetSprite(sprite);
    } else {
        // No art yet: a plain shape of the right size keeps the scene readable.
        sr->SetColor(fallback);
        sr->SetSize(fallbackSize);
    }
    sr->SetSortingOrder(order);
    return sr;
}

// One fish from its model descriptor: body, tail and fin parts when the art has them, the whole
// picture otherwise, animated by a swim clip built from the model's swing angles.
GameObject* MakeFish(Engine& engine, const std::string& model, Vec2 at, float speed, int order) {
    GameObject* fish = engine.CreateGameObject("Fish " + model);
    fish->GetTransform().SetPosition({at.x, at.y, 0});
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the test below turns into an empty object and so into defaults.
    nlohmann::json desc =
        nlohmann::json::parse(Resources::Current().ReadText("Models/Fishes/" + model), nullptr, false);
    if (desc.is_discarded() || !desc.is_object()) {
        Log::Warning("Demo: model \"" + model + "\" unreadable, drawing a placeholder");
        desc = nlohmann::json::object();
    }
    // The pictures are square canvases; the fish itself is `length` long.
    Vec2 size = ReadVec2(desc.value("size", nlohmann::json()), {2, 2});
    float length = desc.value("length", 1.8f);
    Vec2 shape{length, length * 0.45f};
    const nlohmann::json parts = desc.value("parts", nlohmann::json::object());
    auto partSprite = [&](const char* name) {
        return parts.contains(name) ? parts[name].value("sprite", std::string()) : std::string();
    };
    auto swing = [&](const char* name, float fallback) {
        return parts.contains(name) ? parts[name].value("swingDegrees", fallback) : fallback;
    };
    // Ten sorting orders per fish keep the layers of two fish from mixing. Order 2 gives bubbles
    // 19, tail 20, body 21 and fin 22, all above the first fish's 9 to 12.
    const int base = order * 10;
    const bool hasParts = Resources::Current().Exists(partSprite("body"));
    if (hasParts) {
        AddSprite(fish, partSprite("body"), base + 1, {}, size);
        for (const char* name : {"tail", "fin"}) {
            GameObject* part = engine.CreateGameObject(name, fish);
            Vec2 pivot = ReadVec2(parts[name].value("pivot", nlohmann::json()), {});
            part->GetTransform().SetLocalPosition({pivot.x, pivot.y, 0});
            AddSprite(part, partSprite(name), base + (std::string(name) == "tail" ? 0 : 2), {}, {});
        }
    } else {
        AddSprite(fish, desc.value("sprite", std::string()), base + 1, {0.35f, 0.6f, 0.95f, 1}, shape);
        // Placeholder tail and fin, so the swim still shows.
        GameObject* tail = engine.CreateGameObject("tail", fish);
        // The fish faces right, so its back end is half a length to the left of its centre.
        tail->GetTransform().SetLocalPosition({-shape.x * 0.5f, 0, 0});
        AddSprite(tail, "", base, {0.25f, 0.45f, 0.85f, 1}, {shape.y * 0.6f, shape.y * 0.9f});
        GameObject* fin = engine.CreateGameObject("fin", fish);
        AddSprite(fin, "", base + 2, {0.2f, 0.35f, 0.7f, 1}, {shape.x * 0.2f, shape.y * 0.3f});
    }

    auto* anim = fish->AddComponent<SkeletalAnimation>();
    float tailSwing = swing("tail", 18), finSwing = swing("fin", 20);
    float cycle = desc.value("swimCycle", 1.0f);
    // Both tracks begin and end at 0, so the loop closes without a jump. The tail swings to both
    // sides in one pass, the fin to one side and back.
    anim->AddClip({"swim",
                   1.0f,
                   {{"tail",
                     AnimProperty::Rotation,
                     {{0, 0}, {0.25f, tailSwing}, {0.5f, 0}, {0.75f, -tailSwing}, {1, 0}}},
                    {"fin", AnimProperty::Rotation, {{0, 0}, {0.5f, -finSwing}, {1, 0}}}}});
    // A longer cycle plays slower: 1 gives speed 1.6 and 0.8 gives 2. Values of 0.05 or less use
    // speed 1, which also avoids dividing by zero.
    anim->SetTimeScale(cycle > 0.05f ? 1.0f / cycle * 1.6f : 1.0f);
    anim->PlayAnimation(0, "swim", true);

    // Bubbles streaming from behind the tail, left where they were blown.
    GameObject* trail = engine.CreateGameObject("trail", fish);
    trail->GetTransform().SetLocalPosition({-length * 0.55f, 0, 0});
    trail->GetTransform().SetLocalRotation(180);
    auto* bubbles = trail->AddComponent<ParticleEmitter>();
    bubbles->_rate = 14;
    bubbles->_lifetime = 1.4f;
    bubbles->_speed = 0.6f;
    bubbles->_spread = 50;
    bubbles->_startSize = 0.18f;
    bubbles->_endSize = 0.05f;
    bubbles->_startColor = {0.85f, 0.95f, 1, 0.8f};
    bubbles->_endColor = {0.85f, 0.95f, 1, 0};
    // Upward, since y grows towards the surface: the bubbles rise as they fade.
    bubbles->_gravity = {0, 0.4f};
    bubbles->SetSortingOrder(base - 1);

    auto* swim = fish->AddComponent<DemoSwimmer>();
    swim->_speed = speed;
    swim->_baseY = at.y;
    // The starting x doubles as the phase, so fish that start apart bob out of step.
    swim->_phase = at.x;
    return fish;
}

}  // namespace

void BuildDemoScene(Engine& engine) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor({0.04f, 0.22f, 0.38f, 1});
    Camera::SetMain(camera);

    // Sea floor and a band of lighter water, drawn behind everything.
    GameObject* floor = engine.CreateGameObject("Sea floor");
    floor->GetTransform().SetPosition({0, -4.4f, 0});
    auto* sand = floor->AddComponent<SpriteRenderer>();
    sand->SetSize({20, 1.4f});
    sand->SetColor({0.76f, 0.66f, 0.44f, 1});
    sand->SetSortingLayer(SortingLayer::BACKGROUND);
    GameObject* light = engine.CreateGameObject("Surface light");
    light->GetTransform().SetPosition({0, 4.2f, 0});
    auto* glow = light->AddComponent<SpriteRenderer>();
    glow->SetSize({20, 1.8f});
    glow->SetColor({0.5f, 0.8f, 1.0f, 0.18f});
    glow->SetSortingLayer(SortingLayer::BACKGROUND);

    // Each fish has a height of its own, a signed speed (a negative one starts leftwards) and a
    // distinct order for its block of sorting layers.
    MakeFish(engine, "00_bluefin", {-4, 1.5f}, 1.6f, 1);
    MakeFish(engine, "01_clownfish", {3, -0.5f}, -1.1f, 2);
    MakeFish(engine, "05_piranha", {0, -2.6f}, 2.0f, 3);

    engine.CreateGameObject("Caption")->AddComponent<DemoCaption>();
}
