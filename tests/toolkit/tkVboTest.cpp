/*
 * Tests tkVbo and tkVboMesh in a live OpenGL context by asking OpenGL what came of each call: the
 * size and usage of a buffer, its bytes read back, or the pixels of a drawn square. Most tests
 * upload the shared square and its indices, draw them, and probe points inside or outside it. A
 * buffer name of 0 stands for an array that was not uploaded. Later tests cover sharing between
 * copies, limits on counts, and destruction with no context current.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tkTestContext.h"
#include "tkTestGL.h"
#include "tkVbo.h"
#include "tkVboMesh.h"

namespace {
// Prefills with -99, a value no test uploads, because a failed glGetBufferSubData writes nothing
// and must not pass for real data. Leaves the target unbound.
std::vector<float> readBuffer(GLenum target, GLuint id, int floats) {
    std::vector<float> values(static_cast<size_t>(floats), -99.f);
    glBindBuffer(target, id);
    glGetBufferSubData(target, 0, floats * 4, values.data());
    glBindBuffer(target, 0);
    return values;
}

// Size and usage belong to the buffer object, not to the target it is bound to, so GL_ARRAY_BUFFER
// serves for index buffers too. A failed query returns 0.
GLint bufferParameter(GLuint id, GLenum which) {
    GLint value = 0;
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, which, &value);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return value;
}

// A 40 x 40 square at (100, 100) as two triangles, in pixels.
const float kSquare[] = {100, 100, 0, 140, 100, 0, 140, 140, 0, 100, 140, 0};
// Both triangles share the diagonal from corner 0 to corner 2. The first covers the top right
// half, with (135, 105) in it, and the second the bottom left, with (105, 135).
const unsigned int kSquareIndices[] = {0, 1, 2, 0, 2, 3};

class VboTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Vertices without a colour array take the current colour. White gives them a red channel
        // above 0, which is what inside() looks for.
        glColor4f(1, 1, 1, 1);
    }
    static bool inside(int x, int y) { return tkTestReadPixel(x, y).r > 0; }
};
}  // namespace

TEST_F(VboTest, NoBuffersUntilAnArrayIsUploaded) {
    tkVbo vbo;
    EXPECT_EQ(vbo.getVertexId(), 0u);
    EXPECT_EQ(vbo.getIndexId(), 0u);
    // The arguments after the data are floats per vertex, vertex count, usage and stride in bytes:
    // 3 floats of 4 bytes make 12. Only this array's name may become non-zero.
    vbo.setVertexData(kSquare, 3, 4, GL_STATIC_DRAW, 12);
    EXPECT_NE(vbo.getVertexId(), 0u);
    EXPECT_EQ(vbo.getNormalId(), 0u);
    EXPECT_EQ(vbo.getColorId(), 0u);
    EXPECT_EQ(vbo.getTexCoordId(), 0u);
    EXPECT_EQ(vbo.getIndexId(), 0u);
}

TEST_F(VboTest, UploadsCountTimesStrideWithTheUsageHint) {
    // Twelve-byte steps over 3-float texture coordinates: the 2-float attribute skips the third.
    const float texCoords[] = {0, 1, 9, 2, 3, 9};
    const float normals[] = {0, 0, 1, 0, 1, 0};
    const float colors[] = {1, 0, 0, 1, 0, 1, 0, 1};
    tkVbo vbo;
    // Three different usage hints go in, so a hint that was ignored or fixed for all arrays would
    // show below.
    vbo.setVertexData(kSquare, 3, 2, GL_DYNAMIC_DRAW, 12);
    vbo.setNormalData(normals, 2, GL_STREAM_DRAW, 12);
    vbo.setColorData(colors, 2, GL_STATIC_DRAW, 16);
    vbo.setTexCoordData(texCoords, 2, GL_STATIC_DRAW, 12);
    vbo.setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);

    struct Expected {
        GLuint id;
        GLint size, usage;
    };
    // Each size is count times stride: 2 x 12 = 24 for vertices, normals and texture coordinates,
    // 2 x 16 = 32 for colours. Indices have no stride, so 6 x 4 bytes = 24.
    const Expected expected[] = {{vbo.getVertexId(), 24, GL_DYNAMIC_DRAW},
                                 {vbo.getNormalId(), 24, GL_STREAM_DRAW},
                                 {vbo.getColorId(), 32, GL_STATIC_DRAW},
                                 {vbo.getTexCoordId(), 24, GL_STATIC_DRAW},
                                 {vbo.getIndexId(), 24, GL_STATIC_DRAW}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(bufferParameter(e.id, GL_BUFFER_SIZE), e.size);
        EXPECT_EQ(bufferParameter(e.id, GL_BUFFER_USAGE), e.usage);
    }
    // The skipped 9s are in the buffer as well: the upload copies whole strides, and the stride
    // matters only when the attribute is read.
    EXPECT_EQ(readBuffer(GL_ARRAY_BUFFER, vbo.getTexCoordId(), 6), std::vector<float>(texCoords, texCoords + 6));
    std::vector<unsigned int> indices(6);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo.getIndexId());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 24, indices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    EXPECT_EQ(indices, std::vector<unsigned int>(kSquareIndices, kSquareIndices + 6));
}

TEST_F(VboTest, UploadingAgainReusesTheBuffer) {
    tkVbo vbo;
    vbo.setVertexData(kSquare, 3, 4, GL_STATIC_DRAW, 12);
    const GLuint id = vbo.getVertexId();
    // The second upload is smaller, 2 x 12 = 24 bytes after 48, so the size below shows that the
    // storage was replaced under the same name.
    vbo.setVertexData(kSquare, 3, 2, GL_DYNAMIC_DRAW, 12);
    EXPECT_EQ(vbo.getVertexId(), id);
    EXPECT_EQ(bufferParameter(id, GL_BUFFER_SIZE), 24);
}

TEST_F(VboTest, UpdatesOverwriteFromTheStartKeepingSizeAndUsage) {
    const float first[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float second[] = {-1, -2, -3};
    tkVbo vbo;
    vbo.setVertexData(first, 3, 3, GL_STREAM_DRAW, 12);
    vbo.setNormalData(first, 3, GL_DYNAMIC_DRAW, 12);
    // A count of 1 covers one 3-float vertex, so 12 of the 36 bytes change and 4 to 9 stay. A
    // fresh upload instead of an overwrite would lose the tail and shrink the size.
    vbo.updateVertexData(second, 1);
    vbo.updateNormalData(second, 1);
    const std::vector<float> expected = {-1, -2, -3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(readBuffer(GL_ARRAY_BUFFER, vbo.getVertexId(), 9), expected);
    EXPECT_EQ(readBuffer(GL_ARRAY_BUFFER, vbo.getNormalId(), 9), expected);
    EXPECT_EQ(bufferParameter(vbo.getVertexId(), GL_BUFFER_SIZE), 36);
    EXPECT_EQ(bufferParameter(vbo.getVertexId(), GL_BUFFER_USAGE), GL_STREAM_DRAW);
    EXPECT_EQ(bufferParameter(vbo.getNormalId(), GL_BUFFER_USAGE), GL_DYNAMIC_DRAW);
}

TEST_F(VboTest, UpdatesBeyondTheUploadOrWithoutABufferAreRefused) {
    const float values[12] = {};
    tkVbo vbo;
    testing::internal::CaptureStderr();
    vbo.updateVertexData(values, 1);  // nothing uploaded yet
    const std::string noBuffer = testing::internal::GetCapturedStderr();
    EXPECT_NE(noBuffer.find("TK: TK_LOG_ERROR: "), std::string::npos);
    EXPECT_EQ(vbo.getVertexId(), 0u);

    const float first[] = {1, 2, 3, 4, 5, 6};
    vbo.setVertexData(first, 3, 2, GL_STATIC_DRAW, 12);
    testing::internal::CaptureStderr();
    // Four vertices need 48 bytes and the buffer has 24. The update is refused whole, not cut to
    // fit: the zeros would otherwise replace the first two vertices. No OpenGL error may be left
    // behind either.
    vbo.updateVertexData(values, 4);
    const std::string tooMany = testing::internal::GetCapturedStderr();
    EXPECT_NE(tooMany.find("TK: TK_LOG_ERROR: "), std::string::npos);
    EXPECT_EQ(readBuffer(GL_ARRAY_BUFFER, vbo.getVertexId(), 6), std::vector<float>(first, first + 6));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VboTest, CopyOutlivesTheOriginalAndTheLastCopyDeletes) {
    GLuint vertexId = 0, indexId = 0;
    // Held by pointer so that reset() below picks the moment the last copy goes, while the context
    // is still current.
    auto survivor = std::make_unique<tkVbo>();
    {
        tkVbo original;
        original.setVertexData(kSquare, 3, 4, GL_STATIC_DRAW, 12);
        original.setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);
        vertexId = original.getVertexId();
        indexId = original.getIndexId();
        *survivor = original;
    }
    // The original has been destroyed here, so the buffers exist only because the assigned copy
    // shares them.
    EXPECT_TRUE(glIsBuffer(vertexId));
    EXPECT_TRUE(glIsBuffer(indexId));
    EXPECT_EQ(readBuffer(GL_ARRAY_BUFFER, vertexId, 12), std::vector<float>(kSquare, kSquare + 12));
    survivor->drawElements(GL_TRIANGLES, 6);
    EXPECT_TRUE(inside(120, 120));
    survivor.reset();
    EXPECT_FALSE(glIsBuffer(vertexId));
    EXPECT_FALSE(glIsBuffer(indexId));
}

TEST_F(VboTest, DrawsIndexedTrianglesWithColoursAndRestoresClientState) {
    const float colors[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    tkVbo vbo;
    vbo.setVertexData(kSquare, 3, 4, GL_STATIC_DRAW, 12);
    vbo.setColorData(colors, 4, GL_STATIC_DRAW, 16);
    vbo.setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);
    vbo.drawElements(GL_TRIANGLES, 6);
    const tkTestPixel p = tkTestReadPixel(120, 120);
    // The current colour is white, so red at 0 and green at 255 show that the colour array was
    // used.
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
    EXPECT_FALSE(inside(150, 120));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    // Starts at -1 so that a query that fails cannot pass for an unbound target.
    GLint arrayBinding = -1, elementBinding = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    EXPECT_EQ(arrayBinding, 0);
    EXPECT_EQ(elementBinding, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VboTest, CountSelectsTheFirstIndices) {
    tkVbo vbo;
    vbo.setVertexData(kSquare, 3, 4, GL_STATIC_DRAW, 12);
    vbo.setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);
    vbo.drawElements(GL_TRIANGLES, 3);  // only the triangle 0, 1, 2: above the diagonal
    EXPECT_TRUE(inside(135, 105));
    EXPECT_FALSE(inside(105, 135));
}

TEST_F(VboTest, StrideStepsThroughInterleavedData) {
    // x, y, z, then a float the vertex attribute must skip.
    const float interleaved[] = {100, 100, 0, 7, 140, 100, 0, 7, 140, 140, 0, 7, 100, 140, 0, 7};
    tkVbo vbo;
    // Four floats make a 16-byte stride. Stepping by 12 would start the second vertex at the 7 and
    // read (7, 140, 100).
    vbo.setVertexData(interleaved, 3, 4, GL_STATIC_DRAW, 16);
    vbo.setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);
    vbo.drawElements(GL_TRIANGLES, 6);
    EXPECT_TRUE(inside(105, 135));
    EXPECT_TRUE(inside(135, 105));
    EXPECT_FALSE(inside(150, 150));
}

TEST_F(VboTest, TwoComponentPositions) {
    const float flat[] = {100, 100, 140, 100, 140, 140, 100, 140};
    tkVbo vbo;
    // Two floats per vertex give a stride of 8, and OpenGL fills in z as 0.
    vbo.setVertexData(flat, 2, 4, GL_STATIC_DRAW, 8);
    vbo.setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);
    vbo.drawElements(GL_TRIANGLES, 6);
    EXPECT_TRUE(inside(105, 135));
}

TEST_F(VboTest, DrawsNothingWithoutVerticesOrIndices) {
    struct Case {
        bool vertices, indices;
        int count;
    };
    // The last case has both arrays but a count of 0. Each case gets a new tkVbo, so no buffer
    // carries over from the one before.
    const Case cases[] = {{false, false, 6}, {true, false, 6}, {false, true, 6}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertices " << c.vertices << " indices " << c.indices);
        tkVbo vbo;
        if (c.vertices) vbo.setVertexData(kSquare, 3, 4, GL_STATIC_DRAW, 12);
        if (c.indices) vbo.setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);
        vbo.drawElements(GL_TRIANGLES, c.count);
        EXPECT_FALSE(inside(120, 120));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(VboTest, CountBeyondTheIndexArrayDrawsOnlyWhatExists) {
    tkVbo vbo;
    vbo.setVertexData(kSquare, 3, 4, GL_STATIC_DRAW, 12);
    vbo.setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);
    // Only 6 indices were uploaded, so the count has to be limited to them before OpenGL reads
    // past the buffer.
    vbo.drawElements(GL_TRIANGLES, 600);
    EXPECT_TRUE(inside(120, 120));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VboTest, VboMeshMakesBuffersOnlyWhenDrawn) {
    tkMesh mesh;
    for (int i = 0; i < 4; ++i) mesh.addVertex({kSquare[i * 3], kSquare[i * 3 + 1], kSquare[i * 3 + 2]});
    for (int i = 0; i < 4; ++i) mesh.addColor({1, 0, 1, 1});
    for (const unsigned int i : kSquareIndices) mesh.addIndex(i);
    tkVboMesh vboMesh(mesh);
    EXPECT_EQ(vboMesh.getVbo().getVertexId(), 0u);
    EXPECT_EQ(vboMesh.getVertices(), mesh.getVertices());
    // The first draw uploads the arrays the mesh has. It has no normals, so that name stays 0.
    vboMesh.draw();
    EXPECT_NE(vboMesh.getVbo().getVertexId(), 0u);
    EXPECT_NE(vboMesh.getVbo().getColorId(), 0u);
    EXPECT_EQ(vboMesh.getVbo().getNormalId(), 0u);
    const tkTestPixel p = tkTestReadPixel(120, 120);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 255);
}

TEST_F(VboTest, VboMeshSkipsArraysThatDoNotMatchTheVertices) {
    tkMesh mesh;
    for (int i = 0; i < 4; ++i) mesh.addVertex({kSquare[i * 3], kSquare[i * 3 + 1], kSquare[i * 3 + 2]});
    mesh.addNormal({0, 0, 1});  // one normal for four vertices would be read past its end
    for (const unsigned int i : kSquareIndices) mesh.addIndex(i);
    tkVboMesh vboMesh(mesh);
    vboMesh.draw();
    // The array that does not match is left out, and the rest of the mesh still draws.
    EXPECT_EQ(vboMesh.getVbo().getNormalId(), 0u);
    EXPECT_TRUE(inside(120, 120));
}

TEST_F(VboTest, LastCopyGoingWithoutAContextCallsNoGL) {
    auto vbo = std::make_unique<tkVbo>();
    vbo->setVertexData(kSquare, 3, 4, GL_STATIC_DRAW, 12);
    vbo->setIndexData(kSquareIndices, 6, GL_STATIC_DRAW);
    // The names are saved first, since they are needed after the tkVbo is gone.
    const GLuint ids[] = {vbo->getVertexId(), vbo->getIndexId()};
    tkTestReleaseContext();
    vbo.reset();
    tkTestRestoreContext();
    // The buffers surviving shows that the destructor made no delete call, so the test deletes
    // them itself.
    EXPECT_TRUE(glIsBuffer(ids[0]));
    EXPECT_TRUE(glIsBuffer(ids[1]));
    glDeleteBuffers(2, ids);
}
