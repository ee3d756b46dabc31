/*
 * Stores shader values in a flat list that holds at most one entry per key, whatever its kind.
 * Setters go through Slot, which finds or adds the entry; typed reads go through the Find that
 * also checks the kind, so setting a key with a new kind hides and replaces its old value. Entries
 * stay in the order their keys were first added.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <algorithm>

namespace engine {

// The pointer leads into entries, so it holds only until the list next changes.
const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(std::string_view key) const {
    for (const auto& e : entries) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(std::string_view key, Kind kind) const {
    const Entry* e = Find(key);
    return e && e->kind == kind ? e : nullptr;
}

MaterialPropertyBlock::Entry& MaterialPropertyBlock::Slot(std::string_view key, Kind kind) {
    for (auto& e : entries) {
        if (e.key == key) {
            if (e.kind != kind) {
                // A fresh entry drops the old kind's value, so a texture replaced by a float gives
                // up its reference.
                e = Entry();
                e.key = std::string(key);
                e.kind = kind;
            }
            return e;
        }
    }
    // Growing the list may move it; the setters use the returned reference at once.
    Entry& e = entries.emplace_back();
    e.key = std::string(key);
    e.kind = kind;
    return e;
}

void MaterialPropertyBlock::SetFloat(std::string_view key, float value) {
    Slot(key, Kind::Float).f = value;
}
void MaterialPropertyBlock::SetColor(std::string_view key, const Color& value) {
    Slot(key, Kind::Color).c = value;
}
void MaterialPropertyBlock::SetVector(std::string_view key, const Vector4& value) {
    Slot(key, Kind::Vector).v = value;
}
void MaterialPropertyBlock::SetTexture(std::string_view key, std::shared_ptr<Texture> value) {
    Slot(key, Kind::Texture).texture = std::move(value);
}

bool MaterialPropertyBlock::HasFloat(std::string_view key) const {
    return Find(key, Kind::Float);
}
bool MaterialPropertyBlock::HasColor(std::string_view key) const {
    return Find(key, Kind::Color);
}
bool MaterialPropertyBlock::HasVector(std::string_view key) const {
    return Find(key, Kind::Vector);
}
bool MaterialPropertyBlock::HasTexture(std::string_view key) const {
    return Find(key, Kind::Texture);
}

float MaterialPropertyBlock::GetFloat(std::string_view key) const {
    const Entry* e = Find(key, Kind::Float);
    return e ? e->f : 0.0f;
}
Color MaterialPropertyBlock::GetColor(std::string_view key) const {
    const Entry* e = Find(key, Kind::Color);
    return e ? e->c : Color::White();
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view key) const {
    const Entry* e = Find(key, Kind::Vector);
    return e ? e->v : Vector4{};
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view key) const {
    const Entry* e = Find(key, Kind::Texture);
    return e ? e->texture : nullptr;
}

void MaterialPropertyBlock::Remove(std::string_view key) {
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; }),
        entries.end());
}

void MaterialPropertyBlock::CopyFrom(const MaterialPropertyBlock& other) {
    if (&other == this) return;
    // Copies whole entries, so textures are shared rather than cloned. Keys that only this block
    // has stay as they are.
    for (const auto& e : other.entries)
        Slot(e.key, e.kind) = e;
}

}  // namespace engine
