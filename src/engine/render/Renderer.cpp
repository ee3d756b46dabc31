#include "engine/render/Renderer.h"

#include "engine/scene/Object.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
std::vector<Renderer*>& ActiveRegistry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
long long& NextSequence() {
    static long long next = 1;
    return next;
}

float* Channel(Color& c, char name) {
    switch (name) {
        case 'r':
            return &c.r;
        case 'g':
            return &c.g;
        case 'b':
            return &c.b;
        case 'a':
            return &c.a;
        default:
            return nullptr;
    }
}

// "name.x" -> name and channel x; anything else -> the whole name, no channel.
std::string_view SplitChannel(std::string_view key, char& channel) {
    channel = 0;
    if (key.size() > 2 && key[key.size() - 2] == '.') {
        char c = key.back();
        if (c == 'r' || c == 'g' || c == 'b' || c == 'a') {
            channel = c;
            return key.substr(0, key.size() - 2);
        }
    }
    return key;
}
}  // namespace

Renderer::Renderer() {
    sequenceNumber = NextSequence()++;
    registryIndex = Registry().size();
    Registry().push_back(this);
}

Renderer::~Renderer() {
    OnDeactivated();
    auto& r = Registry();
    if (registryIndex < r.size() && r[registryIndex] == this) {
        r[registryIndex] = r.back();
        r[registryIndex]->registryIndex = registryIndex;
        r.pop_back();
    }
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

const std::vector<Renderer*>& Renderer::Active() {
    return ActiveRegistry();
}

void Renderer::OnActivated() {
    if (activeIndex != NotActive) return;
    auto& r = ActiveRegistry();
    activeIndex = r.size();
    r.push_back(this);
}

void Renderer::OnDeactivated() {
    visibleIn = 0;
    auto& r = ActiveRegistry();
    if (activeIndex < r.size() && r[activeIndex] == this) {
        r[activeIndex] = r.back();
        r[activeIndex]->activeIndex = activeIndex;
        r.pop_back();
    }
    activeIndex = NotActive;
}

Material& Renderer::GetMaterial() {
    if (!ownMaterial || sharedMaterial != ownMaterial) {
        ownMaterial = sharedMaterial ? Material::CopyOf(*sharedMaterial) : std::make_shared<Material>();
        sharedMaterial = ownMaterial;
    }
    return *sharedMaterial;
}

bool Renderer::LookupColor(std::string_view key, Color& out) const {
    if (propertyBlock.HasColor(key)) {
        out = propertyBlock.GetColor(key);
        return true;
    }
    if (sharedMaterial && sharedMaterial->Properties().HasColor(key)) {
        out = sharedMaterial->GetColor(key);
        return true;
    }
    return false;
}

bool Renderer::LookupFloat(std::string_view key, float& out) const {
    if (propertyBlock.HasFloat(key)) {
        out = propertyBlock.GetFloat(key);
        return true;
    }
    if (sharedMaterial && sharedMaterial->Properties().HasFloat(key)) {
        out = sharedMaterial->GetFloat(key);
        return true;
    }
    return false;
}

std::shared_ptr<Texture> Renderer::LookupTexture(std::string_view key) const {
    if (propertyBlock.HasTexture(key)) return propertyBlock.GetTexture(key);
    return sharedMaterial ? sharedMaterial->GetTexture(key) : nullptr;
}

Bounds Renderer::GetBounds() const {
    Bounds local = LocalBounds();
    Vector3 lo = local.Min(), hi = local.Max();
    const Object& o = Owner();
    Bounds world(o.TransformPoint(lo), Vector3::Zero());
    for (int i = 1; i < 8; ++i) {
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        world.Encapsulate(o.TransformPoint(corner));
    }
    return world;
}

bool Renderer::SetAnimatedFloat(std::string_view property, float value) {
    if (property.size() == 7 && property.substr(0, 6) == "color.") {
        if (float* c = Channel(color, property[6])) {
            *c = value;
            return true;
        }
        return false;
    }
    if (property.substr(0, 9) == "material.") {
        char channel = 0;
        std::string_view key = SplitChannel(property.substr(9), channel);
        if (key.empty()) return false;
        if (channel == 0) {
            propertyBlock.SetFloat(key, value);
            return true;
        }
        Color c = Color::White();
        LookupColor(key, c);
        *Channel(c, channel) = value;
        propertyBlock.SetColor(key, c);
        return true;
    }
    return false;
}

bool Renderer::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property.size() == 7 && property.substr(0, 6) == "color.") {
        Color c = color;
        if (float* ch = Channel(c, property[6])) {
            value = *ch;
            return true;
        }
        return false;
    }
    if (property.substr(0, 9) == "material.") {
        char channel = 0;
        std::string_view key = SplitChannel(property.substr(9), channel);
        if (channel == 0) return LookupFloat(key, value);
        Color c;
        if (!LookupColor(key, c)) return false;
        value = *Channel(c, channel);
        return true;
    }
    return false;
}

}  // namespace engine
