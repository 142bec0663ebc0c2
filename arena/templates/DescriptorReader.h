#pragma once
// Reads one template descriptor's fields over their defaults: a field of the wrong kind, or a
// number beyond what a float or a 32-bit int holds, is logged with the file and the field, and the
// default is kept.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace DescriptorReading {

using engine::Log;
using engine::Vec2;
using nlohmann::json;

inline bool FitsFloat(double x) {
    return std::isfinite(x) && std::fabs(x) <= std::numeric_limits<float>::max();
}

// Reads descriptor fields over defaults; a field of the wrong kind is logged and the default kept.

class Reader {
public:
    Reader(const json& d, std::string_view source) : _d(d.is_object() ? d : Empty()), _source(source) {}

    const json* Find(const char* key) const {
        auto it = _d.find(key);
        return it == _d.end() || it->is_null() ? nullptr : &*it;
    }
    float Num(const char* key, float def) const {
        const json* v = Find(key);
        if (!v) return def;
        if (!v->is_number()) return Wrong(key, "a number"), def;
        const double x = v->get<double>();
        // 1e39 is finite as a double but not as a float.
        if (!FitsFloat(x)) return Wrong(key, "a number in float range"), def;
        return static_cast<float>(x);
    }
    int Int(const char* key, int def) const {
        const json* v = Find(key);
        if (!v) return def;
        if (!v->is_number_integer()) return Wrong(key, "a whole number"), def;
        const bool fits = v->is_number_unsigned()
                              ? v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                              : v->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                    v->get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return Wrong(key, "a whole number in 32-bit range"), def;
        return v->get<int>();
    }
    bool Bool(const char* key, bool def) const {
        const json* v = Find(key);
        if (!v) return def;
        if (!v->is_boolean()) return Wrong(key, "true or false"), def;
        return v->get<bool>();
    }
    std::string Str(const char* key, std::string def = {}) const {
        const json* v = Find(key);
        if (!v) return def;
        if (!v->is_string()) return Wrong(key, "a text"), def;
        return v->get<std::string>();
    }
    Vec2 Vec(const char* key, Vec2 def) const {
        const json* v = Find(key);
        if (!v) return def;
        auto fits = [](const json& n) { return n.is_number() && FitsFloat(n.get<double>()); };
        if (!v->is_array() || v->size() != 2 || !fits((*v)[0]) || !fits((*v)[1]))
            return Wrong(key, "a pair of numbers in float range"), def;
        return {static_cast<float>((*v)[0].get<double>()), static_cast<float>((*v)[1].get<double>())};
    }
    std::vector<float> Nums(const char* key, std::vector<float> def) const {
        const json* v = Find(key);
        if (!v) return def;
        std::vector<float> out;
        if (v->is_array())
            for (const json& x : *v)
                if (x.is_number() && FitsFloat(x.get<double>()))
                    out.push_back(static_cast<float>(x.get<double>()));
        if (!v->is_array() || out.size() != v->size() || out.empty())
            return Wrong(key, "a list of numbers"), def;
        return out;
    }
    // A bad entry keeps its place as an empty text where positions are item numbers; elsewhere
    // (frame lists, colour ranges) it is left out.
    std::vector<std::string> Strings(const char* key, bool keepPlaces = true) const {
        std::vector<std::string> out;
        const json* v = Find(key);
        if (!v) return out;
        if (!v->is_array()) return Wrong(key, "a list of texts"), out;
        for (const json& s : *v) {
            if (!s.is_string()) {
                Wrong(key, "a list of texts");
                if (keepPlaces) out.emplace_back();
                continue;
            }
            out.push_back(s.get<std::string>());
        }
        return out;
    }
    Reader Sub(const char* key) const {
        const json* v = Find(key);
        if (v && !v->is_object()) Wrong(key, "an object");
        return Reader(v && v->is_object() ? *v : Empty(), _source);
    }
    bool Has(const char* key) const { return Find(key) != nullptr; }

private:
    static const json& Empty() {
        static const json empty = json::object();
        return empty;
    }
    void Wrong(const char* key, const char* kind) const {
        GameLog::Warning("Descriptor " + std::string(_source) + ": '" + key + "' is not " + kind +
                         "; the default is kept");
    }
    const json& _d;
    std::string_view _source;
};

}  // namespace DescriptorReading
