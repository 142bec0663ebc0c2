#pragma once
// One collected head: on a blade in the arena, or as a UI picture on the results screen.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
class SpriteRenderer;
class Image;
}  // namespace engine

class FishHead : public engine::Component {
public:
    std::vector<std::string> _listHead;  // one picture per fish skin, by skin index
    engine::Ref<engine::SpriteRenderer> _imgHead;
    engine::Ref<engine::Image> _uiHead;
    int _type = 0;

    FishHead() = default;
    FishHead(const FishHead&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void SetInfoHead(int type);

private:
    void RemapUiHead(const engine::CloneMap& map);
    void ShowUiHead(const std::string& sprite);
};
