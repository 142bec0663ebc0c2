/*
 * Picks a font size for a one-line text from the width of its rect. Each LateUpdate goes through
 * Fit, which does no measuring while the string, base size and width all equal those of the last
 * fit.
 */
#include "engine/ui/text_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

int TextFit::FittingSize(const std::string& utf8, int baseSize, int minSize, float width) {
    // The floor is at least 1 and is never raised above baseSize by a larger minSize.
    minSize = std::max(1, std::min(minSize, baseSize));
    if (utf8.empty() || width <= 0) return baseSize;
    // With base 40, a full width of 200 and 150 available, the search starts at 30.
    const float full = Text::Measure(utf8, baseSize).x;
    if (full <= width) return baseSize;
    // Widths grow with the size (nearly in proportion): start from the proportional guess and step
    // down until it fits.
    int size = std::clamp(static_cast<int>(std::floor(baseSize * width / full)), minSize, baseSize);
    while (size > minSize && Text::Measure(utf8, size).x > width) --size;
    return size;
}

void TextFit::Fit() {
    Text* text = GetComponent<Text>();
    if (!text) return;
    // Taken before the first SetFontSize below, so later fits start from the unshrunk size.
    if (_baseSize == 0) _baseSize = text->FontSize();
    const RectTransform* rt = GetComponent<RectTransform>();
    const float width = rt ? rt->Size().x : 0;
    const std::string& s = text->GetText();
    if (s == _fitted && _fittedBase == _baseSize && width == _fittedWidth) return;
    _fitted = s;
    _fittedBase = _baseSize;
    _fittedWidth = width;
    // Rounded up: a base of 15 at scale 0.5 has a floor of 8, not 7.
    const int minSize = static_cast<int>(std::ceil(_baseSize * _minScale));
    text->SetFontSize(FittingSize(s, _baseSize, minSize, width));
}

void TextFit::LateUpdate() {
    Fit();
}

}  // namespace engine
