/*
 * Runs the renderer through whole frames and checks the draw commands it leaves behind, without
 * comparing pixels. A typical test builds cameras and renderers with the fixture's helpers, lets
 * Frames run the engine, then reads a camera's pass or the passes by their number. Frames has to
 * come between a change and its check, because passes and visible flags describe the last frame
 * that ran. The checks go from culling, sorting and camera targets to geometry, materials, blits
 * and buffer reuse. The test of temporary render textures at the end uses no engine, just the
 * static pool, which it clears before and after itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared scene helpers. The system is installed before a test body runs, so cameras and renderers
// made there are seen from the first frame on.
class RenderSystemTest : public testsupport::EngineTest {
protected:
    // SystemInfo is static state that outlives a test, so it is reset on both sides: here against
    // what ran earlier, in the destructor for what runs later.
    RenderSystemTest() : system(RenderSystem::Install(engine)) { SystemInfo::ResetForTests(); }
    ~RenderSystemTest() override { SystemInfo::ResetForTests(); }

    // A camera 10 units in front of the z = 0 plane; 720 x 1280 pixels show 5.625 x 10 units.
    Camera* MakeCamera(const std::string& name = "Camera", float depth = 0) {
        // Looking from z = -10 along +z, the camera sees an object at z = 5 at distance 15 and
        // misses one at z = -20.
        Object* o = Make(name);
        o->SetPosition({0, 0, -10});
        auto* c = o->AddComponent<Camera>();
        c->SetDepth(depth);
        return c;
    }
    // The square is one unit wide and centred on its position, so its edges lie half a unit to
    // either side. The culling tests count on that: at x = 3.3 the left edge is at 2.8.
    SpriteRenderer* MakeSquare(const std::string& name, Vector3 position, int layer = 0, int order = 0) {
        Object* o = Make(name);
        o->SetPosition(position);
        o->SetLayer(layer);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->AddShape(Shape::Rect({0, 0}, {1, 1}, Color::Red()));
        s->SetSortingOrder(order);
        return s;
    }
    // The reference points into the system's own list, so a test fetches it again after running
    // more frames.
    const DrawList& CameraPass(const Camera& c) {
        const DrawList* list = system.LastPassOf(c);
        EXPECT_NE(list, nullptr);
        // EXPECT_NE records a failure but does not stop, so a missing pass still needs something
        // to refer to. The empty list is static because a reference to a local would dangle.
        static DrawList empty;
        return list ? *list : empty;
    }
    // Folds a run of commands of the same object into one entry, as one object may need several.
    // Only neighbours are folded: commands of objects 7, 7, 9, 7 give 7, 9, 7, so an object split
    // by another one shows up as a wrong order.
    static std::vector<int> DrawnObjects(const DrawList& list) {
        std::vector<int> ids;
        for (const auto& c : list.Commands) {
            if (ids.empty() || ids.back() != c.ObjectId) ids.push_back(c.ObjectId);
        }
        return ids;
    }
    static int Id(const Component* c) { return c->Owner().InstanceId(); }

    // A reference to what Install returned; the fixture does not own the system.
    RenderSystem& system;
};

// A second Install must hand back the same system, or the fixture's reference and the one reached
// through Get would part ways.
TEST_F(RenderSystemTest, InstallIsIdempotent) {
    EXPECT_EQ(&RenderSystem::Install(engine), &system);
    EXPECT_EQ(RenderSystem::Get(), &system);
}

TEST_F(RenderSystemTest, DrawListHoldsVisibleRenderersOfTheMaskSortedByOrderThenDistance) {
    Camera* cam = MakeCamera();
    // Layers 0 and 3 are in the mask: 0 holds most of the squares, 3 holds "front". "otherLayer"
    // on 5 is left out although it stands in view.
    cam->SetCullingMask((1 << 0) | (1 << 3));
    auto* far = MakeSquare("far", {0, 0, 5});
    auto* near = MakeSquare("near", {0.5f, 0, -2});
    auto* front = MakeSquare("front", {0, 1, 9}, 3, 1);  // higher order beats distance
    auto* otherLayer = MakeSquare("otherLayer", {0, 0, 0}, 5);
    auto* offScreen = MakeSquare("offScreen", {20, 0, 0});
    auto* behind = MakeSquare("behind", {0, 0, -20});
    auto* disabled = MakeSquare("disabled", {0, 0, 0});
    disabled->SetEnabled(false);
    auto* inactive = MakeSquare("inactive", {0, 0, 0});
    inactive->Owner().SetActive(false);
    auto* sameDistance = MakeSquare("sameDistance", {1, 0, 5});  // ties keep creation order

    Frames(1);

    // Within order 0 the farthest comes first: "far" and "sameDistance" at 15, then "near" at 8.
    // "front" is at 19 and would lead by distance, but its order 1 puts it last.
    EXPECT_EQ(DrawnObjects(CameraPass(*cam)),
              (std::vector<int>{Id(far), Id(sameDistance), Id(near), Id(front)}));
    EXPECT_TRUE(far->IsVisible());
    for (auto* r : {otherLayer, offScreen, behind, disabled, inactive})
        EXPECT_FALSE(r->IsVisible()) << r->Name();

    // Visibility follows the latest frame: with the mask on layer 5 alone no camera draws "far"
    // any more, so its flag has to fall back to false.
    cam->SetCullingMask(1 << 5);
    Frames(1);
    EXPECT_EQ(DrawnObjects(CameraPass(*cam)), std::vector<int>{Id(otherLayer)});
    EXPECT_FALSE(far->IsVisible());
}

// The view shows x from -2.8125 to 2.8125 (128 pixels a unit). A square reaching a pixel into the view
// is drawn, one whose edge lies a tenth of a unit beyond it is not, for a camera turned on its side as
// well; a renderer whose parent moved is seen where the parent took it.
TEST_F(RenderSystemTest, CullingFollowsTheEdgeOfTheViewAndMovedParents) {
    Camera* cam = MakeCamera();
    auto* inside = MakeSquare("inside", {3.3f, 0, 0});    // left edge at 2.8
    auto* outside = MakeSquare("outside", {3.4f, 0, 0});  // left edge at 2.9
    Object* parent = Make("parent");
    auto* child = MakeSquare("child", {0, 0, 0});
    child->Owner().SetParent(parent, false);
    Frames(1);
    EXPECT_EQ(DrawnObjects(CameraPass(*cam)), (std::vector<int>{Id(inside), Id(child)}));

    // Just the parent moves; the child's own local position is untouched. Its box must still be
    // worked out anew, or it would be drawn at the place it has left.
    parent->SetPosition({0, 20, 0});
    Frames(1);
    EXPECT_EQ(DrawnObjects(CameraPass(*cam)), std::vector<int>{Id(inside)});
    parent->SetPosition({0, 6, 0});
    parent->SetLocalScale({1, 4, 1});  // the child now reaches down to y = 4, inside the view's 5
    Frames(1);
    EXPECT_EQ(DrawnObjects(CameraPass(*cam)), (std::vector<int>{Id(inside), Id(child)}));

    // On its side, the camera shows x from -5 to 5 and y from -2.8125 to 2.8125.
    cam->Owner().SetRotation(Quaternion::Euler(0, 0, 90));
    Frames(1);
    EXPECT_EQ(DrawnObjects(CameraPass(*cam)), (std::vector<int>{Id(inside), Id(outside)}));
}

// A sprite that stood still for a few frames settles and is then found by the cells in view; every
// change of its box, its camera, its layer or its activity still shows in the next frame.
TEST_F(RenderSystemTest, SettledSpritesAreDrawnWhereverTheirChangesTakeThem) {
    // One change applied to a settled sprite. The layer comes last with a default so that the
    // cases which settle on layer 0 can leave it out.
    struct Case {
        const char* name;
        Vector3 at;
        std::function<void(SpriteRenderer&, Camera&)> change;
        bool drawn;
        int layer = 0;  // where it settles
    };
    const Case cases[] = {
        {"still in view", {0, 0, 0}, [](SpriteRenderer&, Camera&) {}, true},
        {"moved out",
         {0, 0, 0},
         [](SpriteRenderer& r, Camera&) {
             r.Owner().SetPosition({20, 0, 0});
         },
         false},
        {"moved in",
         {20, 0, 0},
         [](SpriteRenderer& r, Camera&) {
             r.Owner().SetPosition({1, 1, 0});
         },
         true},
        {"carried in by its parent",
         {20, 0, 0},
         [](SpriteRenderer& r, Camera&) {
             Object* parent = Object::Create("parent");
             // Attached first and moved afterwards, the sprite is carried from x = 20 to x = 1
             // without being touched itself.
             r.Owner().SetParent(parent);
             parent->SetPosition({-19, 0, 0});
         },
         true},
        {"grown into view",
         {4, 0, 0},
         [](SpriteRenderer& r, Camera&) {
             // At x = 4 a unit square begins at 3.5, out of view; four units wide it begins at 2,
             // inside the limit of 2.8125.
             r.SetShapes({Shape::Rect({0, 0}, {4, 1}, Color::Red())});
         },
         true},
        {"the camera came to it",
         {0, 40, 0},
         [](SpriteRenderer&, Camera& c) {
             // From y = 39 the view spans y 34 to 44, which takes in the settled sprite at 40.
             c.Owner().SetPosition({0, 39, -10});
         },
         true},
        {"the camera turned to it",
         {4, 0, 0},
         [](SpriteRenderer&, Camera& c) { c.Owner().SetRotation(Quaternion::Euler(0, 0, 90)); },
         true},
        {"left the mask", {0, 0, 0}, [](SpriteRenderer& r, Camera&) { r.Owner().SetLayer(4); }, false},
        {"came onto the mask", {0, 0, 0}, [](SpriteRenderer& r, Camera&) { r.Owner().SetLayer(0); }, true, 4},
        {"switched off", {0, 0, 0}, [](SpriteRenderer& r, Camera&) { r.Owner().SetActive(false); }, false},
        {"switched off and on",
         {0, 0, 0},
         [](SpriteRenderer& r, Camera&) {
             // Both calls fall between two frames, so the sprite has to be back in the very next
             // one.
             r.SetEnabled(false);
             r.SetEnabled(true);
         },
         true},
        // Drawn by the overlay pass instead.
        {"a screen sprite now",
         {0, 0, 0},
         [](SpriteRenderer& r, Camera&) { r.SetSpace(RenderSpace::Screen); },
         false},
    };
    // Cases run one after the other in the same engine, each with its own camera and sprite.
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.name);
        cam->SetCullingMask(1 << 0);
        auto* square = MakeSquare(c.name, c.at);
        // Set before the frames run, so the sprite settles on this layer. The case starting on
        // layer 4 is outside the mask and must settle all the same.
        square->Owner().SetLayer(c.layer);
        Frames(4);
        // Checked before the change, since a sprite still loose would not exercise the path this
        // test is about.
        EXPECT_TRUE(square->Settled()) << c.name;
        c.change(*square, *cam);
        Frames(1);
        const std::vector<int> drawn = DrawnObjects(CameraPass(*cam));
        EXPECT_EQ(drawn.size() == 1 && drawn[0] == Id(square), c.drawn) << c.name;
        // The screen sprite is missing from the camera's pass and yet visible, so its space is
        // asked for besides the expected drawing.
        EXPECT_EQ(square->IsVisible(), c.drawn || square->Space() == RenderSpace::Screen) << c.name;
        // Camera and sprite go before the next case, and one frame runs without them, so that
        // nothing left over lands in the next draw list.
        Destroy(&cam->Owner());
        Destroy(&square->Owner());
        Frames(1);
    }
}

// Shapes handed out for changing may change unannounced: such a sprite never settles, and a change
// made through the kept reference shows.
TEST_F(RenderSystemTest, ASpriteWhoseShapesWereHandedOutStaysLoose) {
    Camera* cam = MakeCamera();
    auto* square = MakeSquare("square", {4, 0, 0});
    // Asking for the changeable list is what keeps the sprite loose; the test holds on to the
    // reference to write through it later.
    std::vector<Shape>& shapes = square->Shapes();
    Frames(4);
    EXPECT_FALSE(square->Settled());
    EXPECT_TRUE(DrawnObjects(CameraPass(*cam)).empty());
    // Written straight into the shape, with no call on the sprite. The left edge goes from 3.5 to
    // 2, which brings it into view.
    shapes[0].Size = {4, 1};
    Frames(1);
    EXPECT_EQ(DrawnObjects(CameraPass(*cam)), std::vector<int>{Id(square)});
}

// Created as 5, -1, 0 and expected as -1, 0, 5, so creation order cannot pass for depth order.
TEST_F(RenderSystemTest, CamerasDrawInDepthOrderIntoTheirTargets) {
    Camera* gui = MakeCamera("Gui", 5);
    Camera* light = MakeCamera("Light", -1);
    Camera* game = MakeCamera("Game", 0);
    auto lightMap = std::make_shared<RenderTexture>(64, 32);
    auto dirMap = std::make_shared<RenderTexture>(64, 32);
    // The light map serves as first colour target and as depth target at once; both roles are
    // checked below.
    light->SetTargetBuffers({lightMap, dirMap}, lightMap);
    game->SetClearFlags(CameraClearFlags::DepthOnly);
    auto* off = MakeCamera("Off", -5);
    off->SetEnabled(false);

    Frames(1);

    // Four cameras, three passes: the disabled one has the lowest depth and would come first if it
    // were counted. ASSERT stops here because the lines below index the passes.
    ASSERT_EQ(system.PassCount(), 3);
    EXPECT_EQ(system.Pass(0).SourceCamera, light);
    EXPECT_EQ(system.Pass(1).SourceCamera, game);
    EXPECT_EQ(system.Pass(2).SourceCamera, gui);
    EXPECT_EQ(system.Pass(0).Targets, (std::vector<std::shared_ptr<RenderTexture>>{lightMap, dirMap}));
    EXPECT_EQ(system.Pass(0).DepthTarget, lightMap);
    // The size comes from the 64 x 32 target, not from the screen.
    EXPECT_EQ(system.Pass(0).PixelWidth, 64);
    EXPECT_TRUE(system.Pass(1).DrawsToScreen());
    EXPECT_EQ(system.Pass(1).Clear, CameraClearFlags::DepthOnly);
}

// Stands in for a light pass: before the camera culls it moves a renderer onto the camera's layer,
// and puts it back once the camera has rendered.
struct LightPassHooks : Component {
    // Set by the test from outside. Both callbacks use these pointers unchecked, so a component
    // whose hooks are to run needs both.
    SpriteRenderer* borrowed = nullptr;
    std::vector<std::string>* journal = nullptr;
    void OnBeforeCameraCull(Camera& camera) override {
        journal->push_back("before " + camera.Name());
        // Layer 7 is the one the light camera's mask holds, so the move has to take effect in the
        // culling that follows directly.
        borrowed->Owner().SetLayer(7);
    }
    void OnAfterCameraRender(Camera& camera) override {
        journal->push_back("after " + camera.Name());
        // Back on layer 0 before the game camera culls; it comes later by depth (0 after -1) and
        // looks at layer 0 alone.
        borrowed->Owner().SetLayer(0);
    }
};

// One block has to appear in two passes whose masks share no layer, which works only if the hooks
// run right around the light camera's own culling.
TEST_F(RenderSystemTest, HooksRunOnTheCameraObjectAroundItsCulling) {
    std::vector<std::string> journal;
    Camera* game = MakeCamera("Game", 0);
    game->SetCullingMask(1 << 0);
    Camera* light = MakeCamera("Light", -1);
    light->SetCullingMask(1 << 7);
    auto* block = MakeSquare("block", {0, 0, 0});
    auto* hooks = light->Owner().AddComponent<LightPassHooks>();
    hooks->borrowed = block;
    hooks->journal = &journal;
    // A component elsewhere hears nothing.
    auto* elsewhere = block->Owner().AddComponent<LightPassHooks>();
    // Its borrowed pointer stays null, as its hooks must not run: it sits on the block, which
    // carries no camera.
    elsewhere->journal = &journal;

    Frames(1);

    EXPECT_EQ(journal, (std::vector<std::string>{"before Light", "after Light"}));
    EXPECT_EQ(DrawnObjects(CameraPass(*light)), std::vector<int>{Id(block)});
    EXPECT_EQ(DrawnObjects(CameraPass(*game)), std::vector<int>{Id(block)});

    // With the hooks off nothing moves the block to layer 7, so the light camera finds nothing to
    // draw.
    hooks->SetEnabled(false);
    journal.clear();
    Frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(CameraPass(*light).Commands.empty());
}

TEST_F(RenderSystemTest, GeometryArrivesInTargetPixels) {
    Camera* cam = MakeCamera();
    cam->SetTargetTexture(std::make_shared<RenderTexture>(100, 100));  // 10 x 10 units, 10 px per unit
    Object* o = Make("box");
    o->SetPosition({1, 2, 3});
    o->SetLocalScale({2, 1, 1});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->AddShape(Shape::Rect({0.5f, 0}, {1, 1}, Color::Green()).WithOutline(Color::Black(), 0.1f));
    // Flipping acts on local x before the object's scale: 0..1 becomes -1..0, scaled by 2 it is
    // -2..0, and moved by 1 it ends at -1..1.
    s->SetFlipX(true);

    Frames(1);

    const DrawList& list = CameraPass(*cam);
    // One outlined shape makes two commands, the fill first and the outline over it.
    ASSERT_EQ(list.Commands.size(), 2u);
    const DrawCommand& fill = list.Commands[0];
    EXPECT_EQ(fill.Source, DrawSource::Shape);
    EXPECT_EQ(list.Commands[1].Source, DrawSource::Outline);
    EXPECT_EQ(fill.Tint, Color::Green());
    // Depth is the distance from the camera: the box at z = 3 seen from z = -10.
    EXPECT_FLOAT_EQ(fill.Z, 13);
    // Flipped about the object's axis, the box spans local x -1..0, world x -1..1, pixels 40..60.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Goes through the indices rather than the whole vertex list, which holds the outline's
    // vertices too.
    for (uint32_t i = 0; i < fill.IndexCount; ++i) {
        const DrawVertex& v = list.Vertices[list.Indices[fill.FirstIndex + i]];
        minX = std::min(minX, v.Position.x);
        maxX = std::max(maxX, v.Position.x);
        minY = std::min(minY, v.Position.y);
        maxY = std::max(maxY, v.Position.y);
    }
    EXPECT_NEAR(minX, 40, 1e-3f);
    EXPECT_NEAR(maxX, 60, 1e-3f);
    // World y 1.5 to 2.5 at 10 pixels a unit around the middle at 50; pixel y grows upwards with
    // world y.
    EXPECT_NEAR(minY, 65, 1e-3f);
    EXPECT_NEAR(maxY, 75, 1e-3f);
    EXPECT_EQ(fill.IndexCount % 3, 0u);
}

TEST_F(RenderSystemTest, MaterialKeysChangeTheLook) {
    Camera* cam = MakeCamera();
    auto* sprite = MakeSquare("sprite", {0, 0, 0});
    auto shared = std::make_shared<Material>();
    shared->SetColor("_Color", Color(0.5f, 1, 1, 1));
    sprite->SetSharedMaterial(shared);
    auto* ring = MakeSquare("ring", {1, 0, 0});
    ring->Shapes()[0] = Shape::Circle({0, 0}, 1, Color::White());
    Frames(1);
    // Looks the pass up on every call, so the same helper reads the newest frame after later
    // Frames calls. With no command for the sprite, at(0) throws instead of reading past the end.
    auto tint = [&](const SpriteRenderer* r) { return CameraPass(*cam).CommandsOf(Id(r)).at(0)->Tint; };
    auto triangles = [&](const SpriteRenderer* r) {
        return CameraPass(*cam).CommandsOf(Id(r)).at(0)->IndexCount / 3;
    };
    // The material colour multiplies the shape's: red (1, 0, 0) times (0.5, 1, 1).
    EXPECT_EQ(tint(sprite), Color(0.5f, 0, 0, 1));
    // Taken while the ring is still whole, as the measure for the half-filled one.
    const uint32_t wholeRing = triangles(ring);

    // A flash ramp replaces the colour, keeping the transparency; clearing the block ends it.
    auto ramp = std::make_shared<Texture>("ramp", 3, 1);
    ramp->Fill(Color::White());
    sprite->SetColor(Color(1, 1, 1, 0.5f));
    sprite->PropertyBlock().SetTexture("_LightRamp", ramp);
    // Animation writes into the block: a half-filled ring, the shared material untouched.
    EXPECT_TRUE(ring->SetAnimatedFloat("material._CutVal", 0.5f));
    // One channel is animated and the others stay: white becomes (1, 0.25, 1).
    EXPECT_TRUE(ring->SetAnimatedFloat("color.g", 0.25f));
    Frames(1);
    // White from the ramp, with the alpha of 0.5 that the sprite's colour brings.
    EXPECT_EQ(tint(sprite), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(triangles(ring), wholeRing / 2);
    EXPECT_EQ(tint(ring), Color(1, 0.25f, 1, 1));
    float cut = 0;
    EXPECT_TRUE(ring->GetAnimatedFloat("material._CutVal", cut));
    EXPECT_FLOAT_EQ(cut, 0.5f);
    // An unknown path is refused by the return value.
    EXPECT_FALSE(ring->SetAnimatedFloat("colour.q", 1));

    sprite->ClearPropertyBlock();
    Frames(1);
    // Shape, sprite colour and shared material multiply again: red 1 x 1 x 0.5, alpha 1 x 0.5 x 1.
    EXPECT_EQ(tint(sprite), Color(0.5f, 0, 0, 0.5f));
    EXPECT_FALSE(shared->HasProperty("_LightRamp"));
}

TEST_F(RenderSystemTest, OwnMaterialIsACopyOfTheShared) {
    auto* a = MakeSquare("a", {});
    auto* b = MakeSquare("b", {});
    auto shared = std::make_shared<Material>("Sprite");
    shared->SetFloat("_CutVal", 1);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first GetMaterial gives this renderer a copy of its own and puts it in place of the
    // shared one, so the write reaches neither b nor the shared material.
    a->GetMaterial().SetFloat("_CutVal", 0.25f);
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_FLOAT_EQ(shared->GetFloat("_CutVal"), 1);
    EXPECT_FLOAT_EQ(a->SharedMaterial()->GetFloat("_CutVal"), 0.25f);
    EXPECT_EQ(a->SharedMaterial()->Shader(), "Sprite");

    // Swapped out for a pass and back, the renderer keeps its own copy; a new shared one is copied.
    auto own = a->SharedMaterial();
    a->SetSharedMaterial(shared);
    a->SetSharedMaterial(own);
    // The same object as before the swap: the renderer recognises its copy and does not copy it
    // again.
    EXPECT_EQ(&a->GetMaterial(), own.get());
    a->SetSharedMaterial(shared);
    // The shared material was set anew, so a fresh copy is made here; without it the 0.5 would
    // show in the shared value checked next.
    a->GetMaterial().SetFloat("_CutVal", 0.5f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_CutVal"), 1);
}

TEST_F(RenderSystemTest, MeshTrianglesOutsideTheVerticesAreLeftOut) {
    Camera* cam = MakeCamera();
    auto* m = Make("light")->AddComponent<MeshRenderer>();
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 3 is one past the last of three vertices and -1 lies before the first. A triangle with
    // such an index is dropped whole, not clamped.
    const int t[] = {0, 1, 2, 0, 2, 3, -1, 0, 1, 2, 1};  // one good, two bad, one incomplete
    m->GetMesh().SetVertices(v);
    m->GetMesh().SetTriangles(t);
    Frames(1);
    auto cmds = CameraPass(*cam).CommandsOf(Id(m));
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0]->IndexCount, 3u);
    EXPECT_EQ(cmds[0]->Source, DrawSource::Mesh);
}

// Passes are recorded in the order the code asks for them, and the frame's regular camera pass
// comes after those made during the tick.
TEST_F(RenderSystemTest, BlitsKeepTheMaterialValuesOfTheirMomentAndCameraRendersByCode) {
    Camera* cam = MakeCamera();
    auto back = std::make_shared<RenderTexture>(32, 32);
    auto blend = std::make_shared<Material>("Blend");
    struct Effect : Component {
        std::shared_ptr<RenderTexture> back;
        std::shared_ptr<Material> blend;
        Camera* cam = nullptr;
        void OnTick() override {
            cam->SetTargetTexture(back);
            cam->Render();
            // Without this the camera's regular pass would go into the texture again instead of
            // the screen.
            cam->SetTargetTexture(nullptr);
            blend->SetFloat("_Blend", 0.25f);
            Graphics::Blit(back, back, *blend);
            // The same material is changed between two blits of one frame. A pass that kept just a
            // pointer to it would show 0.75 in both.
            blend->SetFloat("_Blend", 0.75f);
            Graphics::Blit(back, nullptr, blend.get());
        }
    };
    auto* e = Make("effect")->AddComponent<Effect>();
    e->back = back;
    e->blend = blend;
    e->cam = cam;

    Frames(1);

    ASSERT_EQ(system.PassCount(), 4);
    EXPECT_EQ(system.Pass(0).Kind, PassKind::Camera);
    EXPECT_EQ(system.Pass(0).Target(), back);
    EXPECT_EQ(system.Pass(1).Kind, PassKind::Blit);
    EXPECT_FLOAT_EQ(system.Pass(1).BlitMaterial.GetFloat("_Blend"), 0.25f);
    EXPECT_EQ(system.Pass(1).Target(), back);
    EXPECT_FLOAT_EQ(system.Pass(2).BlitMaterial.GetFloat("_Blend"), 0.75f);
    EXPECT_TRUE(system.Pass(2).DrawsToScreen());
    EXPECT_EQ(system.Pass(3).SourceCamera, cam);  // the frame's own pass, back on the screen
    EXPECT_TRUE(system.Pass(3).DrawsToScreen());
}

TEST_F(RenderSystemTest, FramesReuseTheirBuffers) {
    MakeCamera();
    for (int i = 0; i < 20; ++i)
        MakeSquare("s" + std::to_string(i), {0, 0, static_cast<float>(i)});
    // The first frames may still grow the buffers; after them the same scene must fit into what is
    // there.
    Frames(2);
    const DrawVertex* vertices = system.Pass(0).Vertices.data();
    const DrawCommand* commands = system.Pass(0).Commands.data();
    Frames(5);
    // The same address after five more frames means the storage was kept and refilled, not
    // allocated again.
    EXPECT_EQ(system.Pass(0).Vertices.data(), vertices);
    EXPECT_EQ(system.Pass(0).Commands.data(), commands);
}

TEST(RenderTextureTest, TemporariesAreReusedByExactDescription) {
    LogCapture log;
    // The pool is static and the counts below are absolute, so it has to start empty.
    RenderTexture::ClearTemporaryPool();
    auto a = RenderTexture::GetTemporary(128, 64);
    auto b = RenderTexture::GetTemporary(128, 64);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(128, 64), a);
    EXPECT_NE(RenderTexture::GetTemporary(128, 64, 24), a);  // another depth is another target
    // a, b and the one with depth 24. Taken targets count as well, even though the test keeps no
    // pointer to the third.
    EXPECT_EQ(RenderTexture::TemporaryCount(), 3);

    RenderTexture::ReleaseTemporary(b);
    // A second release is refused with a warning. Entered twice, b could be handed to two users at
    // once.
    RenderTexture::ReleaseTemporary(b);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Not taken from the pool, so it is turned away with a warning too.
    RenderTexture::ReleaseTemporary(std::make_shared<RenderTexture>(128, 64));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(RenderTexture::GetTemporary(128, 64), b);

    // Targets nobody takes for a while are dropped; taken ones stay.
    RenderTexture::ReleaseTemporary(b);
    for (int i = 0; i < 3; ++i)
        RenderTexture::CollectUnusedTemporaries(2);
    // b was free and is gone; a and the target with depth 24 were never given back and remain.
    EXPECT_EQ(RenderTexture::TemporaryCount(), 2);
    EXPECT_EQ(RenderTexture::FreeTemporaryCount(), 0);
    RenderTexture::ClearTemporaryPool();
}

}  // namespace
