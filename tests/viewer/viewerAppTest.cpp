// The viewer's set-up, update and draw, run in this process on the test window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "testApp.h"
#include "tkTestGL.h"
#include "viewerFrame.h"

namespace {

// Each test gets a newly built app, so a clock value or mouse flag set by one test does not reach
// the next. The tests call setup() themselves, which lets a derived fixture change the working
// folder before the model is loaded.
class ViewerAppTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Starting from 200 shows that the 50, 50, 50 expected after drawing was set by the app in
        // the same test, and not left over from an earlier one.
        tkBackground(200, 200, 200);  // the toolkit's start-up colour
        app = std::make_unique<testApp>();
    }
    std::unique_ptr<testApp> app;
};

// A fresh loader given the same time, to compare the viewer's animated copy with.
tkMesh cubeAt(float normalizedTime) {
    // The mesh is returned by value because the loader ends with this function. The load is
    // checked with EXPECT, since gtest's ASSERT macros need a function returning void.
    tkxAssimpModelLoader loader;
    EXPECT_TRUE(loader.loadModel("kelbCube.dae", true));
    loader.setNormalizedTime(normalizedTime);
    return loader.getCurrentAnimatedMesh(0);
}

TEST_F(ViewerAppTest, SetupCentresTheModelAndKeepsCopiesOfTheLoadersValues) {
    app->setup();
    tkxAssimpModelLoader& loader = app->loader;

    // Half of the 1024x768 window: 1024 / 2 = 512 and 768 / 2 = 384.
    EXPECT_EQ(app->modelPosition, tkVec3f(512, 384, 0));
    EXPECT_EQ(loader.getPosition(), tkVec3f(512, 384, 0));
    EXPECT_EQ(app->modelCenter, loader.getSceneCenter());
    EXPECT_EQ(app->modelCenter, tkVec3f(0, 0, 0));
    EXPECT_EQ(app->modelScale, loader.getScale());
    // Agreement with the loader alone would also hold if both were wrong, so the value itself is
    // checked next: 512 / 2.828 is about 181.02 pixels per unit.
    EXPECT_FLOAT_EQ(app->modelNormalizedScale, loader.getNormalizedScale());
    // The turned cube's 2 sqrt(2) units of width over half of 1024 pixels.
    EXPECT_FLOAT_EQ(app->modelNormalizedScale, 512.f / (2 * std::sqrt(2.f)));

    const tkMesh& copy = app->meshCopy;
    EXPECT_EQ(copy, loader.getMesh(0));
    // Six faces with four corners each: the faces share no vertices.
    EXPECT_EQ(copy.getVertices().size(), 24u);

    EXPECT_EQ(app->modelMaterial.getDiffuseColor(), loader.getMaterialForMesh(0).getDiffuseColor());
    EXPECT_EQ(app->modelMaterial.getShininess(), loader.getMaterialForMesh(0).getShininess());
    // The texture checks below stop here without an allocated texture, since two unallocated ones
    // could also agree on their ids.
    ASSERT_TRUE(app->modelTexture.isAllocated());
    EXPECT_EQ(app->modelTexture.getTextureId(), loader.getTextureForMesh(0).getTextureId());
    EXPECT_EQ(app->modelTexture.getTextureTarget(), GLenum(GL_TEXTURE_2D));
    EXPECT_EQ(app->modelTexture.getWidth(), 512.f);

    EXPECT_TRUE(app->setupDone);
    EXPECT_EQ(app->clockSeconds, 0.f);
}

TEST_F(ViewerAppTest, TheUpdateBeforeTheLoopKeepsTheClockAtZeroAndCopiesTheAnimatedMesh) {
    app->setup();
    // The zero expected of the clock is meant for a last frame time of zero, so the test stops if
    // that precondition no longer holds.
    ASSERT_EQ(tkGetLastFrameTime(), 0.0);  // no loop has run in this process
    app->update();
    EXPECT_EQ(app->clockSeconds, 0.f);
    EXPECT_EQ(static_cast<const tkMesh&>(app->meshCopy), cubeAt(0));
}

// The clock reaches the loader unchanged: at 0.5 s the model is halfway, at 1 s at
// the end and at 2 s past it, not 0.5 / 48 of the way; past the end it keeps turning.
TEST_F(ViewerAppTest, UpdatePassesTheClockInSecondsToTheAnimation) {
    app->setup();
    for (float seconds : {0.5f, 1.f, 2.f}) {
        app->clockSeconds = seconds;
        app->update();
        // No frame passes between the assignment and this check, so update() must leave the clock
        // as it was set.
        EXPECT_EQ(app->clockSeconds, seconds);
        EXPECT_EQ(static_cast<const tkMesh&>(app->meshCopy), cubeAt(seconds)) << "at " << seconds << " s";
        // Catches a clock scaled down by 48 on its way to the loader: 0.5 s would then give the
        // pose at about 0.0104.
        EXPECT_NE(static_cast<const tkMesh&>(app->meshCopy), cubeAt(seconds / 48)) << "at " << seconds << " s";
    }
    app->clockSeconds = 2.f;
    app->update();
    // Declared as a value, not a reference, because the next update() overwrites meshCopy.
    const tkMesh afterTheEnd = app->meshCopy;
    app->clockSeconds = 1.f;
    app->update();
    EXPECT_NE(afterTheEnd.getVertices(), app->meshCopy.getVertices()) << "the model stands still past the end";
}

TEST_F(ViewerAppTest, DrawShowsTheModelAtTheCentreOnTheDarkBackgroundWithTheText) {
    app->setup();
    app->update();
    tkTestDrawFrame(*app);  // the first frame is cleared with the start-up colour
    const tkTestFrame frame = tkTestDrawFrame(*app);

    const tkFloatColor background = tkGetBackground();
    EXPECT_EQ(background.r, 50.f);
    EXPECT_EQ(background.g, 50.f);
    EXPECT_EQ(background.b, 50.f);
    EXPECT_EQ(background.a, 0.f);

    // A point near the bottom right corner, far from both the centred model and the text at the
    // top left.
    EXPECT_TRUE(tkTestIsColor(frame.at(1020, 760), 50, 50, 50));
    EXPECT_FALSE(tkTestIsColor(frame.at(512, 384), 50, 50, 50)) << "no model at the window centre";
    EXPECT_GT(tkTestCountTextPixels(frame), 20);
}

// The animation shows: long past its end the pose still changes on screen.
TEST_F(ViewerAppTest, TheModelsPixelsDifferBetweenClockFiveAndTen) {
    app->setup();
    tkTestDrawFrame(*app);  // the first frame is cleared with the start-up colour
    app->clockSeconds = 5.f;
    app->update();
    const tkTestFrame start = tkTestDrawFrame(*app);
    app->clockSeconds = 10.f;
    app->update();
    const tkTestFrame end = tkTestDrawFrame(*app);

    int differing = 0;
    for (int y = 20; y < start.height; ++y)  // below the text, which may change too
        for (int x = 0; x < start.width; ++x) {
            const tkTestPixel& a = start.at(x, y);
            const tkTestPixel& b = end.at(x, y);
            // A pixel counts once however many of its channels differ.
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    // At least a twentieth of the window has to change; for 1024x768 that means more than 39321
    // pixels.
    EXPECT_GT(differing, start.width * start.height / 20);
}

// Runs the app with a working folder from which "../../../data/" holds no model.
class ViewerAppWithoutModelTest : public ViewerAppTest {
protected:
    // The new working folder lies three levels below root, so "../../../data/" leads to root's own
    // data folder, which exists but is empty. The base class only constructs the app; the load
    // happens in setup(), after the chdir here. A failed ASSERT in SetUp keeps the test body from
    // running.
    void SetUp() override {
        ViewerAppTest::SetUp();
        char* folder = getcwd(nullptr, 0);
        savedFolder = folder;
        std::free(folder);
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/viewerNoModelXXXXXX";
        root = mkdtemp(pattern);
        const std::string bin = root + "/apps/viewer/bin";
        ASSERT_EQ(std::system(("mkdir -p " + bin + " " + root + "/data").c_str()), 0);
        ASSERT_EQ(chdir(bin.c_str()), 0);
    }
    void TearDown() override {
        app.reset();
        // The process must leave the temporary tree before it is removed, or the tests that follow
        // would run in a folder that no longer exists.
        ASSERT_EQ(chdir(savedFolder.c_str()), 0);
        std::system(("rm -rf " + root).c_str());
    }
    std::string savedFolder, root;
};

// Puts each state that the failed-load test checks at a value other than the expected one. Without
// this, state left by an earlier test on the same context could make the checks pass.
void disableViewerState() {
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
}

TEST_F(ViewerAppWithoutModelTest, AFailedLoadStillSetsTheStateAndTheClock) {
    disableViewerState();
    app->setup();

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_SMOOTH);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // The index is added to GL_LIGHT0 below, so a negative one would ask about something that is
    // not a light.
    ASSERT_GE(app->light.getLightIndex(), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + app->light.getLightIndex()));
    GLint colorControl = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &colorControl);
    EXPECT_EQ(colorControl, GL_SEPARATE_SPECULAR_COLOR);

    EXPECT_TRUE(app->setupDone);
    EXPECT_EQ(app->clockSeconds, 0.f);
    // No copies were taken: they keep their constructed values.
    EXPECT_EQ(app->modelPosition, tkVec3f(0, 0, 0));
    EXPECT_TRUE(app->meshCopy.getVertices().empty());
    EXPECT_FALSE(app->modelTexture.isAllocated());
}

TEST_F(ViewerAppWithoutModelTest, AFailedLoadStillUpdatesAndDrawsTheTextOnTheBackground) {
    app->setup();
    // A nonzero clock shows that update() neither resets it nor needs a mesh when nothing was
    // loaded.
    app->clockSeconds = 47.f;
    app->update();
    EXPECT_EQ(app->clockSeconds, 47.f);
    EXPECT_TRUE(app->meshCopy.getVertices().empty());

    tkTestDrawFrame(*app);
    const tkTestFrame frame = tkTestDrawFrame(*app);
    int modelPixels = 0;
    for (int y = 20; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) modelPixels += !tkTestIsColor(frame.at(x, y), 50, 50, 50);
    // Not one pixel below the text rows may differ from the background by more than one step in a
    // channel.
    EXPECT_EQ(modelPixels, 0);
    EXPECT_GT(tkTestCountTextPixels(frame), 20);
}

TEST_F(ViewerAppTest, InputHandlersChangeNothingButTheMouseFlag) {
    app->setup();
    app->update();
    tkTestDrawFrame(*app);  // the first frame is cleared with the start-up colour
    const tkTestFrame before = tkTestDrawFrame(*app);
    // Set to true first, so that the false expected below can only come from one of the handlers.
    app->mouseFlag = true;
    app->keyPressed('a');
    app->keyReleased('a');
    app->mouseMoved(10, 10);
    app->mouseDragged(20, 20, 0);
    app->mousePressed(30, 30, 0);
    app->mouseReleased(30, 30, 0);
    // The size differs from the window's, so a handler that centred the model again would move it
    // from 512, 384 to 400, 300.
    app->windowResized(800, 600);
    app->dragEvent(tkDragInfo{});
    app->gotMessage(tkMessage{"hello"});
    EXPECT_FALSE(app->mouseFlag);
    EXPECT_EQ(app->loader.getPosition(), tkVec3f(512, 384, 0));
    const tkTestFrame after = tkTestDrawFrame(*app);
    int differing = 0;
    for (int y = 20; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) differing += !tkTestIsColor(after.at(x, y), before.at(x, y).r,
                                                                          before.at(x, y).g, before.at(x, y).b);
    EXPECT_EQ(differing, 0);
}

}  // namespace
