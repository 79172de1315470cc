/*
 * Holds the sky's material name and float parameters, and checks and applies the scene value that
 * sets them. registerSkySceneKey ties the \"sky\" key to a check that only reports errors and an
 * apply step that changes the world's Sky. Everything applied goes through configure, which
 * replaces the old state whole, so no parameter of an earlier sky survives.
 */
#include "engine/render/Sky.hpp"

#include "engine/scene/SceneKeys.hpp"

namespace candy {

void Sky::setFloat(std::string_view name, float value) {
    if (!hasMaterial()) return;
    // The map compares string views directly, so a std::string is made only when a name is new.
    auto it = floats_.find(name);
    if (it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

float Sky::getFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Sky::configure(std::string material, std::map<std::string, float, std::less<>> floats) {
    material_ = std::move(material);
    // Tests material_, not the argument, which has just been moved from. No material means no
    // floats either.
    floats_ = material_.empty() ? decltype(floats_)() : std::move(floats);
}

bool Sky::checkSceneValue(const Json& value, DecodeContext& ctx) {
    // Null is valid and stands for no sky: applySceneValue clears on it.
    if (value.is_null()) return true;
    if (value.is_string()) {
        if (value.get<std::string>().empty()) return ctx.fail("a sky material name", value);
        return true;
    }
    const char* expected = "a sky {\"material\": name, \"floats\": {\"_Name\": number}} or a material name";
    if (!value.is_object()) return ctx.fail(expected, value);
    for (auto& [key, v] : value.items()) {
        // The scope adds the key to the context while its value is checked, so a failure is
        // reported against that key.
        DecodeContext::Scope s(ctx, key);
        if (key == "material") {
            if (!v.is_string() || v.get<std::string>().empty()) return ctx.fail("a sky material name", v);
        } else if (key == "floats") {
            if (!v.is_object()) return ctx.fail("an object of float parameters {\"_Rotation\": 0}", v);
            for (auto& [name, f] : v.items()) {
                DecodeContext::Scope fs(ctx, name);
                if (!f.is_number()) return ctx.fail("a number", f);
            }
        } else {
            return ctx.failMessage("unknown key of the sky (expected material, floats)");
        }
    }
    // Checked after the loop, since the keys may come in any order.
    if (!value.contains("material")) return ctx.failMessage("the sky needs a \"material\"");
    return true;
}

void Sky::applySceneValue(const Json& value) {
    // The short form passes no floats, so configure empties the map.
    if (value.is_string()) return configure(value.get<std::string>());
    if (!value.is_object()) return clear();
    std::map<std::string, float, std::less<>> floats;
    if (auto it = value.find("floats"); it != value.end() && it->is_object())
        for (auto& [name, f] : it->items())
            if (f.is_number()) floats[name] = f.get<float>();
    auto m = value.find("material");
    // An object without a material name becomes an empty one, and configure then drops the
    // collected floats as well.
    configure(m != value.end() && m->is_string() ? m->get<std::string>() : std::string(), std::move(floats));
}

void registerSkySceneKey() {
    registerSceneKey("sky", {[](const Json& v, DecodeContext& ctx) { return Sky::checkSceneValue(v, ctx); },
                             [](World& w, const Json& v) { w.service<Sky>().applySceneValue(v); }});
}

} // namespace candy
