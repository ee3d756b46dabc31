/*
 * Builds materials from a shader and a name; CopyOf constructs a twin first, then assigns the
 * property values.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string shader_, std::string name_)
    : shader(std::move(shader_)), name(std::move(name_)) {}

std::shared_ptr<Material> Material::CopyOf(const Material& other) {
    auto copy = std::make_shared<Material>(other.shader, other.name);
    copy->properties = other.properties;
    return copy;
}

}  // namespace engine
