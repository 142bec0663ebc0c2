/*
 * Finds the file behind a texture path and reads or rewrites SVG text by plain string search,
 * without building a document tree. Attribute cuts one value out of a tag, and both the size
 * reader and the gradient rewriter rest on it. Nothing is kept between calls, and failures come
 * back as an empty path or no value.
 */
#include "engine/render/detail/texture_source.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/resources/resources.h"

namespace engine {

namespace fs = std::filesystem;

// An absolute path skips the content folder and must name a regular file, so a directory gives an
// empty path. The error_code overload keeps a failed lookup from throwing.
fs::path ResolveTextureFile(std::string_view path) {
    if (path.empty()) return {};
    std::error_code ec;
    fs::path direct{std::string(path)};
    if (direct.is_absolute()) return fs::is_regular_file(direct, ec) ? direct : fs::path();
    if (!Resources::IsValidPath(path)) return {};
    return Resources::Current().ResolveFile(path);
}

bool IsSvgFile(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

namespace {

// Value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    // In stroke-width="2" width="40" the first hit for width follows a '-', so it is passed over
    // and the second gives 40.
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // A whole attribute name: preceded by whitespace, followed by optional spaces and '='.
        bool startOk = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t p = pos + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (startOk && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char q = tag[p];
                size_t end = tag.find(q, p + 1);
                // The result is a view into tag, without the quotes; PrepareSvgForRaster computes
                // an offset from it.
                if (end != std::string_view::npos) return tag.substr(p + 1, end - p - 1);
            }
        }
        pos += name.size();
    }
    return {};
}

// A length in px or without unit; percentages and other units do not count.
std::optional<float> Length(std::string_view v) {
    // strtof needs a terminated string, which a view does not promise.
    std::string s(v);
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    if (!unit.empty() && unit != "px") return std::nullopt;
    // strtof also accepts "nan" and "inf"; the negated comparison turns away NaN along with zero
    // and negatives.
    if (!(f > 0) || !std::isfinite(f)) return std::nullopt;
    return f;
}

}  // namespace

std::optional<Vec2> ReadSvgSize(std::string_view text) {
    size_t start = text.find("<svg");
    if (start == std::string_view::npos) return std::nullopt;
    size_t end = text.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = text.substr(start, end - start);
    auto w = Length(Attribute(tag, "width"));
    auto h = Length(Attribute(tag, "height"));
    if (w && h) return Vec2{*w, *h};
    std::string box(Attribute(tag, "viewBox"));
    // Stream extraction stops at a comma, so "0,0,200,100" must become space-separated first. With
    // width="50" alone that box gives 50 by 25.
    std::replace(box.begin(), box.end(), ',', ' ');
    std::istringstream in(box);
    float x = 0, y = 0, bw = 0, bh = 0;
    if (in >> x >> y >> bw >> bh && bw > 0 && bh > 0 && std::isfinite(bw) && std::isfinite(bh)) {
        // One given side keeps the box's proportions.
        if (w) return Vec2{*w, *w * bh / bw};
        if (h) return Vec2{*h * bw / bh, *h};
        return Vec2{bw, bh};
    }
    return std::nullopt;
}

std::string PrepareSvgForRaster(std::string_view text) {
    static constexpr std::string_view COORDS[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
    std::string out;
    out.reserve(text.size() + 64);
    size_t pos = 0;
    while (true) {
        size_t lin = text.find("<linearGradient", pos), rad = text.find("<radialGradient", pos);
        // npos is the largest size_t, so min picks the nearer gradient and yields npos only when
        // neither kind is left.
        size_t start = std::min(lin, rad);
        if (start == std::string_view::npos) break;
        size_t end = text.find('>', start);
        if (end == std::string_view::npos) break;
        out.append(text.substr(pos, start - pos));
        std::string tag(text.substr(start, end - start));
        // Coordinates in user space are real lengths, not fractions of a box, and stay as they
        // are.
        if (tag.find("userSpaceOnUse") == std::string::npos) {
            for (std::string_view name : COORDS) {
                // Looked up afresh for each name, because a replacement below shifts the text and
                // may move its storage.
                std::string_view v = Attribute(tag, name);
                if (v.empty()) continue;
                std::string value(v);
                char* stop = nullptr;
                double f = std::strtod(value.c_str(), &stop);
                if (stop == value.c_str() || *stop != '\0') continue;  // has a unit or percent already
                // The value sits inside tag; v points into it.
                size_t at = static_cast<size_t>(v.data() - tag.data());
                std::ostringstream pct;
                // "0.25" becomes "25%".
                pct << f * 100.0 << '%';
                tag.replace(at, v.size(), pct.str());
            }
        }
        out += tag;
        // end is the '>' itself, which is copied with the next stretch of text.
        pos = end;
    }
    out.append(text.substr(pos));
    return out;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Only the input stream is tested, so an empty file gives an empty string rather than nothing.
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace engine
