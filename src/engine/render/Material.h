#pragma once
// A shader by name with its values. Renderers share a material unless one asks for a copy of its
// own (Renderer::GetMaterial); a blit snapshots the values at the moment it is recorded.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shader = "Default", std::string name = "");
    // A new material with the other's shader and a copy of all its values.
    static std::shared_ptr<Material> CopyOf(const Material& other);

    const std::string& Shader() const { return shader; }
    void SetShader(std::string value) { shader = std::move(value); }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    void SetFloat(std::string_view key, float value) { properties.SetFloat(key, value); }
    void SetColor(std::string_view key, const Color& value) { properties.SetColor(key, value); }
    void SetVector(std::string_view key, const Vector4& value) { properties.SetVector(key, value); }
    void SetTexture(std::string_view key, std::shared_ptr<Texture> value) {
        properties.SetTexture(key, std::move(value));
    }
    bool HasProperty(std::string_view key) const { return properties.Has(key); }
    float GetFloat(std::string_view key) const { return properties.GetFloat(key); }
    Color GetColor(std::string_view key) const { return properties.GetColor(key); }
    Vector4 GetVector(std::string_view key) const { return properties.GetVector(key); }
    std::shared_ptr<Texture> GetTexture(std::string_view key) const { return properties.GetTexture(key); }

    // "_MainTex" and "_Color", the two values most shaders have.
    std::shared_ptr<Texture> MainTexture() const { return properties.GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> value) {
        properties.SetTexture("_MainTex", std::move(value));
    }
    Color GetMainColor() const {
        return properties.HasColor("_Color") ? properties.GetColor("_Color") : Color::White();
    }
    void SetMainColor(const Color& value) { properties.SetColor("_Color", value); }

    // Every value of other; the shader stays.
    void CopyPropertiesFrom(const Material& other) { properties.CopyFrom(other.properties); }
    const MaterialPropertyBlock& Properties() const { return properties; }
    MaterialPropertyBlock& Properties() { return properties; }

private:
    std::string shader;
    std::string name;
    MaterialPropertyBlock properties;
};

}  // namespace engine
