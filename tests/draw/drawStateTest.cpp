// A draw leaves the caller's OpenGL state as it found it; only the toolkit's current
// blend mode becomes the last record's. Without a model nothing at all happens.
#include <algorithm>
#include <tuple>
#include <vector>

#include "tkAppRunner.h"
#include "tkGraphics.h"
#include "tkTexture.h"
#include "tkxDrawFixture.h"
#include "tkxGLStateSnapshot.h"

namespace {

// Plain draws on the state that tkxDrawTest::SetUp leaves; Busy runs makeBusy first.
enum class CallerState { Plain, Busy };
enum class SceneKind { Static, Animated, Placed };

// Two meshes with different state: a textured, two-sided one with vertex colours,
// and a plain one; in the animated kind the first is skinned to a moving node; in
// the placed kind the plain one is drawn under two moved nodes.
tkTestScene twoMeshScene(SceneKind kind) {
    tkTestScene scene;
    tkTestMesh textured = tkxFlatQuad("textured", -2, -1, 0, 1);
    // The base has no vertex colours, so only this mesh has a colour array. The pair thus makes
    // the draw switch arrays, texture and culling between records.
    textured.colors.assign(4, aiColor4D(0.2f, 0.4f, 0.6f, 1));
    textured.material = 0;
    tkTestMesh plain = tkxFlatQuad("plain", 0.5f, -1, 2, 1);
    plain.material = 1;
    tkTestMaterial first;
    first.name = "first";
    first.diffuseTexture = "tex.bmp";
    first.diffuse = aiColor4D(0.9f, 0.1f, 0.1f, 1);
    first.twoSided = 1;
    tkTestMaterial second;
    second.name = "second";
    second.specular = aiColor4D(0.5f, 0.5f, 0.5f, 1);
    second.shininess = 12;
    scene.materials = {first, second};
    scene.root.meshes = {0, 1};
    if (kind == SceneKind::Animated) {
        // All four vertices hang on "mover" with weight 1 and an identity offset, so the whole
        // quad follows the node.
        textured.bones.push_back({"mover", aiMatrix4x4(), {{0, 1}, {1, 1}, {2, 1}, {3, 1}}});
        // The node's own translation of 0.1 differs from the first key's 0.25, so the rest pose
        // and the animated pose are distinct.
        scene.root.children.push_back({"mover", tkTestNode::translation(0.1f, 0, 0), {}, {}});
        tkTestAnimation anim;
        anim.name = "slide";
        anim.duration = 10;
        anim.channels.push_back({"mover", {{0, aiVector3D(0.25f, 0, 0)}, {10, aiVector3D(1, 0, 0)}}, {}, {}});
        scene.animations.push_back(anim);
    }
    if (kind == SceneKind::Placed) {
        // The root keeps only the textured mesh. Mesh 1 is named by both children, so one plain
        // mesh is placed twice, one unit to the left and one to the right, while the scene still
        // holds two meshes.
        scene.root.meshes = {0};
        scene.root.children = {{"left", tkTestNode::translation(-1, 0, 0), {1}, {}},
                               {"right", tkTestNode::translation(1, 0, 0), {1}, {}}};
    }
    // The meshes are copied in last, because the animated branch adds a bone to the local textured
    // mesh; a copy made earlier would lack it.
    scene.meshes = {textured, plain};
    return scene;
}

class DrawStateTest : public tkxDrawTest,
                      public ::testing::WithParamInterface<std::tuple<CallerState, SceneKind>> {
protected:
    // Everything the draw changes, set away from its defaults by the caller.
    void makeBusy() {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        tkEnableBlendMode(TK_BLENDMODE_ALPHA);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glFrontFace(GL_CW);
        // Front and back get different modes, so a draw that put back one mode for both faces
        // would fail the comparison.
        glPolygonMode(GL_FRONT, GL_LINE);
        glPolygonMode(GL_BACK, GL_POINT);
        glShadeModel(GL_FLAT);
        const GLfloat diffuse[4] = {0.1f, 0.2f, 0.3f, 1}, emission[4] = {0.05f, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
        // Two by two RGB pixels take 2 * 2 * 3 = 12 bytes.
        const unsigned char pixels[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
        callerTexture.allocate(2, 2, GL_RGB);
        callerTexture.loadData(pixels, 2, 2, GL_RGB);
        callerTexture.bind();
        glEnableClientState(GL_NORMAL_ARRAY);
        // There is deliberately no matching pop: the draw has to return with the same stack depth
        // as well as the same top matrix.
        tkPushMatrix();
        tkTranslate(10, 20, 0);
        tkScale(0.5f, 0.5f, 1);
        tkSetColor(10, 200, 30, 100);
    }

    // A member rather than a local of makeBusy, so the texture object outlives that call and still
    // exists during the draw and both snapshots.
    tkTexture callerTexture;
};

// Builds a name such as "busyAnimated" from the two parameters. The kinds array is indexed by the
// enum value, so its order must follow SceneKind.
std::string callerName(const ::testing::TestParamInfo<DrawStateTest::ParamType>& info) {
    static const char* const kinds[] = {"Static", "Animated", "Placed"};
    return std::string(std::get<0>(info.param) == CallerState::Plain ? "plain" : "busy") +
           kinds[int(std::get<1>(info.param))];
}

// Runs for each pairing of caller state and scene. The snapshots are taken immediately around the
// draw, so loading, positioning and makeBusy all count as the caller's doing.
TEST_P(DrawStateTest, RestoresEverythingButTheBlendMode) {
    const auto [caller, kind] = GetParam();
    // The image has to be in the folder before the load, because the first material refers to it
    // by this name.
    folder.writeImage("tex.bmp", 4, 4);
    ASSERT_TRUE(tkxWriteAndLoad(twoMeshScene(kind), folder, "model.assbin", loader));
    ASSERT_EQ(loader.meshes.size(), 2u);
    // The textured quad is the one whose smallest x is -2. Were its texture or two-sided flag lost
    // on loading, the draw would have less state to change and the test could pass without proving
    // much.
    ASSERT_TRUE(loader.recordAt(-2).texture.isAllocated());
    ASSERT_TRUE(loader.recordAt(-2).twoSided);
    loader.setPosition(512, 384, 0);
    if (caller == CallerState::Busy) makeBusy();
    // Empties the queue of errors raised during the setup, so that the check after the draw
    // reports only what came later.
    while (glGetError() != GL_NO_ERROR) {
    }

    const tkxGLStateSnapshot before = tkxGLStateSnapshot::take();
    loader.draw(TK_MESH_FILL);
    const tkxGLStateSnapshot after = tkxGLStateSnapshot::take();

    EXPECT_EQ(after, before);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The blend mode is the one thing expected to differ: it ends as that of the last record in
    // the list, even after the busy caller had chosen alpha blending.
    EXPECT_EQ(tkGetBlendMode(), loader.meshes.back().blendMode);
}

// Two caller states times three scene kinds give six tests.
INSTANTIATE_TEST_SUITE_P(Callers, DrawStateTest,
                         ::testing::Combine(::testing::Values(CallerState::Plain, CallerState::Busy),
                                            ::testing::Values(SceneKind::Static, SceneKind::Animated,
                                                              SceneKind::Placed)),
                         callerName);

enum class NoModel { NeverLoaded, FailedLoad, Cleared };

class DrawWithoutModelTest : public tkxDrawTest, public ::testing::WithParamInterface<NoModel> {};

// The names are indexed by the enum value and must stay in the order of NoModel.
std::string noModelName(const ::testing::TestParamInfo<NoModel>& info) {
    static const char* const names[] = {"neverLoaded", "failedLoad", "cleared"};
    return names[int(info.param)];
}

// NeverLoaded enters neither branch and uses the loader as constructed. The other two reach the
// state without a model through a failed load and through clear().
TEST_P(DrawWithoutModelTest, ChangesAndDrawsNothing) {
    if (GetParam() == NoModel::FailedLoad) {
        ASSERT_FALSE(loader.loadModel("missing.assbin"));
    }
    if (GetParam() == NoModel::Cleared) {
        // A real load comes first, so clear() has a model to remove.
        loadSingleMesh(tkxFlatQuad("square", -1, -1, 1, 1));
        loader.clear();
    }
    loader.setPosition(512, 384, 0);
    // Additive mode is chosen before the snapshot; a draw that set another blend mode would show
    // up both there and in the toolkit's own record of it.
    tkEnableBlendMode(TK_BLENDMODE_ADD);
    glClear(GL_COLOR_BUFFER_BIT);
    const tkxGLStateSnapshot before = tkxGLStateSnapshot::take();

    loader.draw(TK_MESH_FILL);

    EXPECT_EQ(tkxGLStateSnapshot::take(), before);
    EXPECT_EQ(tkGetBlendMode(), TK_BLENDMODE_ADD);
    // The buffer starts at 1, not 0, so a read that delivered nothing could not pass for an empty
    // frame. The count below covers all four channels, alpha included.
    std::vector<unsigned char> pixels(size_t(tkGetWidth()) * size_t(tkGetHeight()) * 4, 1);
    glReadPixels(0, 0, tkGetWidth(), tkGetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), std::ptrdiff_t(pixels.size()));
}

INSTANTIATE_TEST_SUITE_P(States, DrawWithoutModelTest,
                         ::testing::Values(NoModel::NeverLoaded, NoModel::FailedLoad, NoModel::Cleared),
                         noModelName);

}  // namespace
