#pragma once
// A bag of shader values by key ("_LightRamp", "_CutVal", "_FaceColor", ...): floats, colours,
// vectors and textures. Materials hold one; a renderer can carry one more that overrides its
// material's values without touching the shared material. The keys the renderer understands are
// listed in Renderer.h. A bag holds few keys, so it is a small flat list.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class MaterialPropertyBlock {
public:
    enum class Kind { Float, Color, Vector, Texture };

    void SetFloat(std::string_view key, float value);
    void SetColor(std::string_view key, const Color& value);
    void SetVector(std::string_view key, const Vector4& value);
    void SetTexture(std::string_view key, std::shared_ptr<Texture> value);

    // Values of the wrong kind count as absent; absent values read as zero, white or none.
    bool HasFloat(std::string_view key) const;
    bool HasColor(std::string_view key) const;
    bool HasVector(std::string_view key) const;
    bool HasTexture(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    Color GetColor(std::string_view key) const;
    Vector4 GetVector(std::string_view key) const;
    std::shared_ptr<Texture> GetTexture(std::string_view key) const;

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    void Remove(std::string_view key);
    void Clear() { entries.clear(); }
    bool IsEmpty() const { return entries.empty(); }
    int Count() const { return static_cast<int>(entries.size()); }

    // Every value of other, overwriting values of the same key.
    void CopyFrom(const MaterialPropertyBlock& other);

    struct Entry {
        std::string key;
        Kind kind = Kind::Float;
        float f = 0;
        Color c;
        Vector4 v;
        std::shared_ptr<Texture> texture;
    };
    const std::vector<Entry>& Entries() const { return entries; }

private:
    const Entry* Find(std::string_view key) const;
    const Entry* Find(std::string_view key, Kind kind) const;
    Entry& Slot(std::string_view key, Kind kind);

    std::vector<Entry> entries;
};

}  // namespace engine
