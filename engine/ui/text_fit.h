#pragma once
// Keeps a one-line text inside the width of its rect: when the string would run past the rect, the
// font shrinks (down to a floor) until it fits; when it fits again the font goes back to its own
// size. Strings longer than the floor allows are drawn at the floor size. It re-measures only when
// the string or its base size changes.
#include <string>

#include "engine/scene/scene.h"

namespace engine {

class Text;

class TextFit : public Component {
public:
    static constexpr float DEFAULT_MIN_SCALE = 0.5f;

    // The font size the text has when it fits; 0 takes the text's size at the first fit.
    int BaseSize() const { return _baseSize; }
    void SetBaseSize(int px) { _baseSize = px > 0 ? px : 0; }
    // The smallest share of the base size it may shrink to.
    float MinScale() const { return _minScale; }
    void SetMinScale(float s) { _minScale = s < 0.1f ? 0.1f : (s > 1 ? 1 : s); }

    // Fits now (LateUpdate does this every frame the string changed).
    void Fit();
    void LateUpdate() override;

    // The largest size from base down to min whose width stays within `width`.
    static int FittingSize(const std::string& utf8, int baseSize, int minSize, float width);

private:
    std::string _fitted;  // the string last fitted
    int _fittedBase = -1;
    float _fittedWidth = -1;
    int _baseSize = 0;
    float _minScale = DEFAULT_MIN_SCALE;
};

}  // namespace engine
