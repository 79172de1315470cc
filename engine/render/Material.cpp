/*
 * Holds a surface's look as plain values plus two lists of named parameters, and copies them for
 * objects that need their own. bind publishes the fields and setFloat under fixed names; the has,
 * get and set methods all go through findNamed, which scans a list from the front. clone copies
 * the values but not the ownership of an adopted texture.
 */
#include "engine/render/Material.hpp"

#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>

namespace candy {

void MaterialFloat::bind(ClassBuilder<MaterialFloat>& c) {
    c.field("name", &MaterialFloat::name);
    c.field("value", &MaterialFloat::value);
}

void MaterialOutline::bind(ClassBuilder<MaterialOutline>& c) {
    c.field("width", &MaterialOutline::width);
    c.field("color", &MaterialOutline::color);
}

void MaterialColor::bind(ClassBuilder<MaterialColor>& c) {
    c.field("name", &MaterialColor::name);
    c.field("value", &MaterialColor::value);
}

void Material::bind(ClassBuilder<Material>& c) {
    c.field("color", &Material::color);
    c.field("mainTexture", &Material::mainTexture);
    c.field("mainTextureScale", &Material::mainTextureScale);
    c.field("mainTextureOffset", &Material::mainTextureOffset);
    c.field("shader", &Material::shader);
    c.field("floats", &Material::floats);
    c.field("colors", &Material::colors);
    c.field("shading", &Material::shading);
    c.field("rim", &Material::rim);
    c.field("outline", &Material::outline);
    c.op("SetFloat", &Material::setFloat, {"name", "value"});
}

namespace {
// Gives the first entry of that name, so a later duplicate in loaded data is neither read nor
// changed. Being a template, it serves both lists, const or not.
template <class V> auto findNamed(V& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
}
} // namespace

bool Material::hasFloat(const std::string& name) const {
    return findNamed(floats, name) != floats.end();
}

float Material::getFloat(const std::string& name, float fallback) const {
    auto it = findNamed(floats, name);
    return it != floats.end() ? it->value : fallback;
}

void Material::setFloat(const std::string& name, float value) {
    auto it = findNamed(floats, name);
    if (it != floats.end())
        it->value = value;
    else
        floats.push_back({name, value});
}

bool Material::hasColor(const std::string& name) const {
    return findNamed(colors, name) != colors.end();
}

Color Material::getColor(const std::string& name, Color fallback) const {
    auto it = findNamed(colors, name);
    return it != colors.end() ? it->value : fallback;
}

void Material::setColor(const std::string& name, Color value) {
    auto it = findNamed(colors, name);
    if (it != colors.end())
        it->value = value;
    else
        colors.push_back({name, value});
}

// Replacing ownTexture_ destroys the texture adopted before, so nothing may go on using that one,
// clones of this material included.
Texture* Material::adoptMainTexture(std::unique_ptr<Texture> texture) {
    ownTexture_ = std::move(texture);
    mainTexture = ownTexture_.get();
    return ownTexture_.get();
}

// Copies field by field, so a field added to the class must be added here too. ownTexture_ stays
// behind: the copy refers to an adopted texture whose life still depends on the original.
std::unique_ptr<Material> Material::clone() const {
    auto m = std::make_unique<Material>();
    m->setName(name() + " (Instance)");
    m->color = color;
    m->mainTexture = mainTexture;
    m->mainTextureScale = mainTextureScale;
    m->mainTextureOffset = mainTextureOffset;
    m->shader = shader;
    m->floats = floats;
    m->colors = colors;
    m->shading = shading;
    m->rim = rim;
    m->outline = outline;
    if (classInfo()) ClassRegistry::setClassOf(*m, *classInfo());
    return m;
}

} // namespace candy
