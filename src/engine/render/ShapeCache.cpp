#include "engine/render/ShapeCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"

namespace engine {

namespace {

constexpr float ScaleSteps = 64;  // per pixel per unit
constexpr float Turned = 1e-4f;   // pixels of cross-axis per unit that count as a turn

uint64_t Mix(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

template <typename T>
uint64_t Mix(uint64_t h, const T& value) {
    return Mix(h, &value, sizeof value);
}

float Edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// src over dst, neither premultiplied.
Color Over(const Color& src, const Color& dst) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return Color::Clear();
    const float keep = dst.a * (1 - src.a);
    return {(src.r * src.a + dst.r * keep) / a, (src.g * src.a + dst.g * keep) / a,
            (src.b * src.a + dst.b * keep) / a, a};
}

}  // namespace

size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.hash;
    h = Mix(h, k.scaleX);
    h = Mix(h, k.scaleY);
    h = Mix(h, static_cast<unsigned char>(k.flipX * 2 + k.flipY));
    return static_cast<size_t>(h);
}

uint64_t ShapeCache::Hash(const std::vector<Shape>& shapes) {
    uint64_t h = 14695981039346656037ull;
    for (const Shape& s : shapes) {
        h = Mix(h, s.Kind);
        h = Mix(h, s.Center);
        h = Mix(h, s.Size);
        h = Mix(h, s.Radius);
        h = Mix(h, s.Rotation);
        h = Mix(h, s.LineWidth);
        h = Mix(h, s.Filled);
        h = Mix(h, s.Fill);
        h = Mix(h, s.OutlineWidth);
        h = Mix(h, s.Outline);
        h = Mix(h, s.FillAmount);
        h = Mix(h, s.Points.size());
        if (!s.Points.empty()) h = Mix(h, s.Points.data(), s.Points.size() * sizeof(Vector2));
    }
    return h;
}

size_t ShapeCache::PictureCount() const {
    size_t n = 0;
    for (const auto& [key, entry] : entries)
        n += entry.picture.Pixels ? 1 : 0;
    return n;
}

Vector2 ShapeCache::DrawScale(const Picture& picture, float sx, float sy) {
    const bool own = std::lround(sx * ScaleSteps) == std::lround(picture.Scale.x * ScaleSteps) &&
                     std::lround(sy * ScaleSteps) == std::lround(picture.Scale.y * ScaleSteps);
    return own ? Vector2{sx, sy} : picture.Scale;
}

void ShapeCache::Clear() {
    entries.clear();
    latest.clear();
    ++generation;
    pixels = 0;
}

ShapeCache::Result ShapeCache::Find(const std::vector<Shape>& shapes, uint64_t hash, bool flipX, bool flipY,
                                    const LocalToPixel& t, const Picture*& picture, Hint* hint) {
    picture = nullptr;
    if (!enabled || shapes.empty()) return Result::NotNow;
    askedThisFrame = true;
    // Unturned, unmirrored by the transform, and in front of nothing odd: x and y map on their own.
    if (std::fabs(t.AxisX.y) > Turned || std::fabs(t.AxisY.x) > Turned || !(t.AxisX.x > 0) ||
        !(t.AxisY.y > 0))
        return Result::NotNow;
    const Key key{hash, static_cast<int32_t>(std::lround(t.AxisX.x * ScaleSteps)),
                  static_cast<int32_t>(std::lround(t.AxisY.y * ScaleSteps)), flipX, flipY};
    if (key.scaleX <= 0 || key.scaleY <= 0) return Result::NotNow;
    const bool hinted = hint && hint->cache == this && hint->generation == generation && hint->key == key;
    Entry& entry = hinted ? *static_cast<Entry*>(hint->entry) : entries[key];
    if (entry.lastWanted != frame) entry.streak = entry.lastWanted == frame - 1 ? entry.streak + 1 : 1;
    entry.lastWanted = frame;
    if (!hinted) {
        // A size asked for now and then costs no copy of the shapes until its picture is due.
        if (!entry.picture.Pixels && entry.streak < SteadyFrames)
            return StandIn(shapes, key, hint != nullptr, picture);
        // With a near picture standing in, the size must hold longer before it gets its own: the
        // sizes a camera passes through as it settles come and go.
        if (!entry.picture.Pixels && entry.streak < SteadyBehindStandIn &&
            StandIn(shapes, key, hint != nullptr, picture) == Result::Found)
            return Result::Found;
        if (entry.shapes.empty()) entry.shapes = shapes;
        if (entry.shapes != shapes) return Result::Stale;
        if (!entry.picture.Pixels && !Make(entry, key)) return StandIn(shapes, key, true, picture);
        latest[{hash, 0, 0, flipX, flipY}] = &entry;
        // Hints point at pictures only, so that dropping the sizes never made leaves them good.
        if (hint) {
            hint->cache = this;
            hint->entry = &entry;
            hint->generation = generation;
            hint->key = key;
        }
    }
    picture = &entry.picture;
    return Result::Found;
}

// verified: the shapes are known to be the hash's own (no look-up can then be stale).
ShapeCache::Result ShapeCache::StandIn(const std::vector<Shape>& shapes, const Key& key, bool verified,
                                       const Picture*& picture) {
    const auto it = latest.find({key.hash, 0, 0, key.flipX, key.flipY});
    if (it == latest.end()) return Result::NotNow;
    Entry& other = *it->second;
    const auto near = [](int32_t wanted, float made, int pixels) {
        const float ratio = static_cast<float>(wanted) / ScaleSteps / made;
        return std::fabs(ratio - 1) * static_cast<float>(pixels) <= NearPixels;
    };
    const Picture& made = other.picture;
    if (!near(key.scaleX, made.Scale.x, made.Pixels->Width()) ||
        !near(key.scaleY, made.Scale.y, made.Pixels->Height()))
        return Result::NotNow;
    if (!verified && other.shapes != shapes) return Result::NotNow;
    other.lastShown = frame;
    picture = &other.picture;
    return Result::Found;
}

bool ShapeCache::Make(Entry& entry, const Key& key) {
    const float sx = static_cast<float>(key.scaleX) / ScaleSteps,
                sy = static_cast<float>(key.scaleY) / ScaleSteps;
    // The pixels whose middles the box of the shapes holds: a look that fills its box stays opaque.
    Vector2 lo{0, 0}, hi{0, 0};
    for (size_t i = 0; i < entry.shapes.size(); ++i) {
        Vector2 a, b;
        entry.shapes[i].LocalExtents(a, b);
        if (key.flipX) {
            const float x = a.x;
            a.x = -b.x;
            b.x = -x;
        }
        if (key.flipY) {
            const float y = a.y;
            a.y = -b.y;
            b.y = -y;
        }
        lo = i == 0 ? a : Vector2{std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = i == 0 ? b : Vector2{std::max(hi.x, b.x), std::max(hi.y, b.y)};
    }
    const float left = std::ceil(lo.x * sx - 0.5f), bottom = std::ceil(lo.y * sy - 0.5f);
    const float right = std::floor(hi.x * sx - 0.5f) + 1, top = std::floor(hi.y * sy - 0.5f) + 1;
    if (!(right > left) || !(top > bottom)) return false;
    if (!(right - left <= MaxSide) || !(top - bottom <= MaxSide)) return false;
    const int w = static_cast<int>(right - left), h = static_cast<int>(top - bottom);
    const long long size = static_cast<long long>(w) * h;
    // A picture larger than the budget is made alone in its frame.
    if ((madeThisFrame > 0 && madeThisFrame + size > FrameBudget) || pixels + size > MemoryBudget)
        return false;
    madeThisFrame += size;

    // The shapes' own geometry, in the picture's pixels.
    LocalToPixel bake;
    bake.Origin = {-left, -bottom, 0};
    bake.AxisX = {sx, 0, 0};
    bake.AxisY = {0, sy, 0};
    scratch.Reset();
    RenderContext context(scratch, bake, RenderLook{}, 0, 0, 0);
    for (const Shape& s : entry.shapes)
        context.AddShape(s, key.flipX, key.flipY);

    // Each command is one colour: the pixels whose middles it covers (each once) take it over
    // what is there.
    canvas.assign(static_cast<size_t>(size), Color::Clear());
    stamps.assign(static_cast<size_t>(size), 0);
    uint32_t stamp = 0;
    for (const DrawCommand& cmd : scratch.Commands) {
        if (cmd.Kind != DrawKind::Triangles || cmd.VertexCount == 0) continue;
        ++stamp;
        const Color color = scratch.Vertices[cmd.FirstVertex].Tint;
        const size_t end = std::min<size_t>(scratch.Indices.size(), size_t{cmd.FirstIndex} + cmd.IndexCount);
        for (size_t i = cmd.FirstIndex; i + 2 < end; i += 3) {
            if (std::max({scratch.Indices[i], scratch.Indices[i + 1], scratch.Indices[i + 2]}) >=
                scratch.Vertices.size())
                continue;
            const Vector2 a = scratch.Vertices[scratch.Indices[i]].Position,
                          b = scratch.Vertices[scratch.Indices[i + 1]].Position,
                          c = scratch.Vertices[scratch.Indices[i + 2]].Position;
            const float area = Edge(a, b, c);
            if (area == 0) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    const float e0 = Edge(a, b, p), e1 = Edge(b, c, p), e2 = Edge(c, a, p);
                    const bool inside =
                        area > 0 ? (e0 >= 0 && e1 >= 0 && e2 >= 0) : (e0 <= 0 && e1 <= 0 && e2 <= 0);
                    const size_t at =
                        static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                    if (!inside || stamps[at] == stamp) continue;
                    stamps[at] = stamp;
                    canvas[at] = Over(color, canvas[at]);
                }
            }
        }
    }
    auto texture = std::make_shared<Texture>("Shapes", w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            texture->SetPixel(
                x, y, canvas[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
    }
    entry.picture = {std::move(texture), {left, bottom}, {sx, sy}};
    pixels += size;
    return true;
}

void ShapeCache::EndFrame() {
    madeThisFrame = 0;
    // Frames in which nothing was drawn from here (the game hidden behind a full-screen view) age
    // nothing: a long look at the end of a run does not cost the run after it its pictures.
    if (!askedThisFrame) return;
    askedThisFrame = false;
    ++frame;
    // A share of the buckets a frame, so that every entry is looked at within KeepFrames frames and
    // no frame pays for them all.
    const size_t buckets = entries.bucket_count();
    const size_t share = buckets / static_cast<size_t>(KeepFrames) + 1;
    for (size_t n = 0; n < share && buckets > 0; ++n) {
        const size_t bucket = sweepBucket++ % buckets;
        for (auto it = entries.begin(bucket); it != entries.end(bucket); ++it) {
            if (frame - std::max(it->second.lastWanted, it->second.lastShown) > KeepFrames)
                doomed.push_back(it->first);
        }
    }
    for (const Key& key : doomed) {
        const auto it = entries.find(key);
        if (const auto& p = it->second.picture.Pixels) {
            pixels -= static_cast<long long>(p->Width()) * p->Height();
            ++generation;
            const auto last = latest.find({key.hash, 0, 0, key.flipX, key.flipY});
            if (last != latest.end() && last->second == &it->second) latest.erase(last);
        }
        entries.erase(it);
    }
    doomed.clear();
}

}  // namespace engine
