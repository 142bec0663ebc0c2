#pragma once
// Where a texture's pixels come from, shared by the backends: the file behind a resource path and
// the own size of an SVG.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

// The file behind a texture path: a resource path through the content folder, or an absolute file
// path. Empty (no log) when there is none.
std::filesystem::path ResolveTextureFile(std::string_view path);

bool IsSvgFile(const std::filesystem::path& file);

// Width and height of an SVG document from its root element's width/height (px or unitless), else
// its viewBox. Nothing when neither reads as a positive size.
std::optional<Vec2> ReadSvgSize(std::string_view svgText);

// The SVG text with what SDL_image's rasterizer reads wrongly put in a form it reads right: gradient
// coordinates in bounding-box units given as plain fractions ("0".."1") become percentages.
std::string PrepareSvgForRaster(std::string_view svgText);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace engine
