/*
 * Keeps the process-wide lists of renderers and resolves their colour, float and texture
 * properties. An active renderer stands in the active list and in one other place: the loose list,
 * or a grid cell once it has settled. Settle and Unsettle move it between those two, and
 * SettledCells finds the cells near a camera's view. Each renderer stores its own position in
 * these lists, so removal takes constant time but changes the order. Property lookups try the
 * renderer's property block before the shared material.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
std::vector<Renderer*>& LooseRegistry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
// A cell's renderers and the layers they are on (kept while the cell has members), so that a
// camera skips the cells with nothing on its layers.
struct CellMembers {
    std::vector<Renderer*> members;
    // Bits are added as members settle and cleared when the cell empties, so a bit may outlast the
    // member that set it; a visitor still has to test each renderer's layer.
    uint32_t layers = 0;
};
// Cells stay in the map once made (empty or not), so that pointers to their lists stay good.
std::unordered_map<long long, CellMembers>& Cells() {
    static std::unordered_map<long long, CellMembers> cells;
    return cells;
}
uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u;
}
size_t& SettledTotal() {
    static size_t total = 0;
    return total;
}
long long CellKey(long long x, long long y) {
    // Column in the high 32 bits, row in the low 32. The mask keeps a negative row from borrowing
    // from the column: x = 2, y = -1 gives 0x2ffffffff.
    return x * 0x100000000LL + (y & 0xffffffffLL);
}
// The cell column or row of a coordinate, clamped far beyond any world.
long long CellOf(float v) {
    // Floor rather than truncation, so that half a cell below zero lands in cell -1 and not in
    // cell 0. The clamp also keeps the result within the 32 bits CellKey gives each axis.
    const float c = std::floor(v / Renderer::SettledCell);
    return static_cast<long long>(std::clamp(c, -1e9f, 1e9f));
}
// Takes self out of list, where its index member says it stands (the last one takes its place).
void TakeOut(std::vector<Renderer*>& list, size_t Renderer::*index, Renderer* self) {
    const size_t at = self->*index;
    // An index that is out of range or names another renderer's slot changes nothing. The index of
    // self is left stale after removal, so a caller that tests it later must reset it.
    if (at < list.size() && list[at] == self) {
        list[at] = list.back();
        list[at]->*index = at;
        list.pop_back();
    }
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
    // At least one character must stand before the dot: "_Tint.a" gives "_Tint" and channel a,
    // while ".a" stays a whole name.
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
    // Leaves the active list and the loose list or cell first, so that none of them keeps a
    // pointer to a destroyed renderer.
    OnDeactivated();
    TakeOut(Registry(), &Renderer::registryIndex, this);
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

const std::vector<Renderer*>& Renderer::Active() {
    return ActiveRegistry();
}

const std::vector<Renderer*>& Renderer::Loose() {
    return LooseRegistry();
}

size_t Renderer::SettledCount() {
    return SettledTotal();
}

void Renderer::OnActivated() {
    if (activeIndex != NotActive) return;
    auto& r = ActiveRegistry();
    activeIndex = r.size();
    r.push_back(this);
    auto& loose = LooseRegistry();
    looseIndex = loose.size();
    loose.push_back(this);
    // A negative count marks the kept box as not yet taken, so the render system records a new one
    // instead of comparing with old values.
    quietFrames = -1;
    fresh = true;
}

void Renderer::OnDeactivated() {
    visibleIn = 0;
    TakeOut(ActiveRegistry(), &Renderer::activeIndex, this);
    activeIndex = NotActive;
    // activeIndex is already NotActive here, which stops Unsettle from putting the renderer back
    // among the loose.
    if (Settled()) Unsettle();
    TakeOut(LooseRegistry(), &Renderer::looseIndex, this);
    looseIndex = NotActive;
}

void Renderer::Settle() {
    if (Settled() || activeIndex == NotActive) return;
    TakeOut(LooseRegistry(), &Renderer::looseIndex, this);
    looseIndex = NotActive;
    // The kept box must be up to date before settling. The cell comes from its centre alone, so
    // the box itself may reach into neighbouring cells.
    cell = CellKey(CellOf(keptCenter.x), CellOf(keptCenter.y));
    CellMembers& settled = Cells()[cell];
    cellIndex = settled.members.size();
    settled.members.push_back(this);
    settled.layers |= LayerBit(Owner().Layer());
    ++SettledTotal();
    WatchTransform();
}

void Renderer::Unsettle() {
    // Done for a loose renderer too, so that its count of quiet frames starts over.
    quietFrames = -1;
    if (!Settled()) return;
    CellMembers& settled = Cells()[cell];
    TakeOut(settled.members, &Renderer::cellIndex, this);
    if (settled.members.empty()) settled.layers = 0;
    cell = NoCell;
    --SettledTotal();
    if (activeIndex == NotActive) return;
    auto& loose = LooseRegistry();
    looseIndex = loose.size();
    loose.push_back(this);
}

std::vector<std::vector<Renderer*>*>& Renderer::SettledCells(Vector2 min, Vector2 max, int layerMask) {
    // One shared list serves all calls: the next call overwrites the result of the last.
    static std::vector<std::vector<Renderer*>*> found;
    found.clear();
    auto& cells = Cells();
    // Written as a negation so that NaN limits, like an empty rectangle, select every cell.
    const bool all = !(min.x <= max.x && min.y <= max.y);
    // One cell wider on each side, because a settled box reaches at most one cell size from its
    // centre and may show in the view from the next cell.
    const long long x0 = all ? 0 : CellOf(min.x) - 1, x1 = all ? -1 : CellOf(max.x) + 1;
    const long long y0 = all ? 0 : CellOf(min.y) - 1, y1 = all ? -1 : CellOf(max.y) + 1;
    // Walks whichever is smaller, the rectangle or the map: a 10 by 10 rectangle over 40 known
    // cells scans the 40. With CellOf's clamp the product stays near 4e18 at most, which fits in a
    // long long.
    if (all || (x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<long long>(cells.size())) {
        for (auto& entry : cells) {
            if ((entry.second.layers & static_cast<uint32_t>(layerMask)) == 0) continue;
            if (!all) {
                const long long x = entry.first >> 32;
                // The cast restores the sign of the row: low bits 0xffffffff read as -1.
                const long long y = static_cast<int32_t>(entry.first & 0xffffffffLL);
                if (x < x0 || x > x1 || y < y0 || y > y1) continue;
            }
            found.push_back(&entry.second.members);
        }
        return found;
    }
    for (long long x = x0; x <= x1; ++x) {
        for (long long y = y0; y <= y1; ++y) {
            auto it = cells.find(CellKey(x, y));
            if (it != cells.end() && (it->second.layers & static_cast<uint32_t>(layerMask)) != 0)
                found.push_back(&it->second.members);
        }
    }
    return found;
}

Material& Renderer::GetMaterial() {
    // Copies on first use, and again after another shared material has been assigned. Changes made
    // through the result therefore stay off the material that other renderers share.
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
    // Starts from a transformed corner, not a default box, so that the world origin is not drawn
    // into the result. All eight corners are needed because rotation can make any of them the
    // extreme.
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
        // Starts from the current colour so the other channels survive; white stands in if none is
        // found. With (0.2, 0.4, 0.6, 1), setting channel a to 0.5 stores (0.2, 0.4, 0.6, 0.5) in
        // the block and leaves the material alone.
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
        // Unlike the setter, reading has no white fallback: an unknown colour reports failure and
        // leaves value untouched.
        if (!LookupColor(key, c)) return false;
        value = *Channel(c, channel);
        return true;
    }
    return false;
}

}  // namespace engine
