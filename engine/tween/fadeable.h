#pragma once
// Anything with an alpha that a fade tween can drive: sprite renderers, UI images, texts, alpha groups.
namespace engine {

class IFadeable {
public:
    virtual ~IFadeable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
