// drawFaces: the filled draw inside the selection name 33; the name-stack calls are
// made even without a model.
#include <vector>

#include "tkxDrawFixture.h"

namespace {

class DrawFacesTest : public tkxDrawTest {
protected:
    // Runs `drawing` in selection mode with one name (7) already on the stack and
    // returns the name lists of the hits.
    template <class Drawing>
    std::vector<std::vector<GLuint>> selectionHits(Drawing drawing, GLint* depthAfter) {
        std::vector<GLuint> buffer(256, 0);
        glSelectBuffer(GLsizei(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(7);
        drawing();
        glGetIntegerv(GL_NAME_STACK_DEPTH, depthAfter);
        const GLint hitCount = glRenderMode(GL_RENDER);
        std::vector<std::vector<GLuint>> hits;
        size_t at = 0;
        for (GLint h = 0; h < hitCount; h++) {
            const GLuint names = buffer[at];
            hits.emplace_back(buffer.begin() + long(at + 3), buffer.begin() + long(at + 3 + names));
            at += 3 + names;
        }
        return hits;
    }
};

TEST_F(DrawFacesTest, DrawsExactlyWhatAFilledDrawDraws) {
    loadSingleMesh(tkxFlatQuad("offCentre", 10, 20, 30, 60));
    loader.setPosition(300, 500, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    loader.drawFaces();
    const std::vector<unsigned char> faces = tkxReadFrame();
    glClear(GL_COLOR_BUFFER_BIT);
    loader.draw(TK_MESH_FILL);
    const std::vector<unsigned char> filled = tkxReadFrame();
    glClear(GL_COLOR_BUFFER_BIT);
    loader.draw(TK_MESH_WIREFRAME);
    const std::vector<unsigned char> edges = tkxReadFrame();

    EXPECT_TRUE(faces == filled);
    EXPECT_FALSE(faces == edges);
}

// The model's hit carries 33 on top of the stack, twice: the load replaced the
// caller's 7 and the push added the second. The pop leaves one entry.
TEST_F(DrawFacesTest, NamesTheModelThirtyThreeInSelectionMode) {
    loadSingleMesh(tkxFlatQuad("square", -1, -1, 1, 1));
    loader.setPosition(512, 384, 0);
    GLint depth = 0;
    const auto hits = selectionHits([&] { loader.drawFaces(); }, &depth);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], (std::vector<GLuint>{33, 33}));
    EXPECT_EQ(depth, 1);
}

// Without a model nothing is hit, but the name 33 has replaced the top entry: a
// primitive drawn afterwards is hit under 33 alone.
TEST_F(DrawFacesTest, MakesTheNameCallsWithoutAModel) {
    GLint depth = 0;
    const auto hits = selectionHits(
        [&] {
            loader.drawFaces();
            glBegin(GL_TRIANGLES);
            glVertex3f(100, 100, 0);
            glVertex3f(200, 100, 0);
            glVertex3f(100, 200, 0);
            glEnd();
        },
        &depth);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], (std::vector<GLuint>{33}));
    EXPECT_EQ(depth, 1);
}

}  // namespace
