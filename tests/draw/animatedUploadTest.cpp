// updateGLResources through draw: the marked records' positions and normals go into
// their buffers in place; unmarked records and scenes without animations upload
// nothing; the cache mark is never touched.
#include "tkxAnimatedFixture.h"

namespace {

class AnimatedUploadTest : public tkxAnimatedTest {
protected:
    GLint bufferParameter(GLuint buffer, GLenum name) {
        GLint previous = 0, value = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, name, &value);
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(previous));
        return value;
    }
};

TEST_F(AnimatedUploadTest, DrawUploadsTheSkinnedArraysOfMarkedRecords) {
    for (float name : {tkxSkinnedX, tkxAlsoSkinnedX}) {
        tkxAssimpMeshHelper& record = loader.recordAt(name);
        const unsigned n = record.mesh->mNumVertices;
        // Until the first draw the buffers hold the imported arrays.
        ASSERT_EQ(vertexBuffer(record), tkxFlatten(std::vector<aiVector3D>(record.mesh->mVertices,
                                                                            record.mesh->mVertices + n)));
        ASSERT_NE(vertexBuffer(record), tkxFlatten(record.animatedPositions));
    }

    loader.draw(TK_MESH_FILL);

    for (float name : {tkxSkinnedX, tkxAlsoSkinnedX}) {
        const tkxAssimpMeshHelper& record = loader.recordAt(name);
        EXPECT_EQ(vertexBuffer(record), tkxFlatten(record.animatedPositions)) << name;
        EXPECT_EQ(normalBuffer(record), tkxFlatten(record.animatedNormals)) << name;
        EXPECT_FALSE(record.hasChanged);
        EXPECT_FALSE(record.cacheValid);  // left for the next request
    }
}

TEST_F(AnimatedUploadTest, UploadsInPlaceWithoutReallocating) {
    const tkxAssimpMeshHelper& record = loader.recordAt(tkxSkinnedX);
    const GLint size = bufferParameter(record.vbo.getVertexId(), GL_BUFFER_SIZE);
    EXPECT_EQ(size, GLint(record.mesh->mNumVertices * 12));

    loader.draw(TK_MESH_FILL);

    EXPECT_EQ(bufferParameter(record.vbo.getVertexId(), GL_BUFFER_SIZE), size);
    EXPECT_EQ(bufferParameter(record.vbo.getVertexId(), GL_BUFFER_USAGE), GL_STREAM_DRAW);
    EXPECT_EQ(bufferParameter(record.vbo.getNormalId(), GL_BUFFER_SIZE), size);
    EXPECT_EQ(bufferParameter(record.vbo.getNormalId(), GL_BUFFER_USAGE), GL_STREAM_DRAW);
}

// Once uploaded, a draw without a new evaluation leaves the buffers alone; the next
// evaluation marks the records again.
TEST_F(AnimatedUploadTest, SecondDrawWithoutEvaluationUploadsNothing) {
    tkxAssimpMeshHelper& record = loader.recordAt(tkxSkinnedX);
    const size_t floats = size_t(record.mesh->mNumVertices) * 3;
    loader.draw(TK_MESH_FILL);
    fillBuffer(record.vbo.getVertexId(), floats, -7);
    fillBuffer(record.vbo.getNormalId(), floats, -7);

    loader.draw(TK_MESH_FILL);
    EXPECT_EQ(vertexBuffer(record), std::vector<float>(floats, -7));
    EXPECT_EQ(normalBuffer(record), std::vector<float>(floats, -7));

    loader.setTime(6);
    loader.draw(TK_MESH_FILL);
    EXPECT_EQ(vertexBuffer(record), tkxFlatten(record.animatedPositions));
    EXPECT_EQ(normalBuffer(record), tkxFlatten(record.animatedNormals));
}

// A request consumes only the cache mark: the following draw still uploads.
TEST_F(AnimatedUploadTest, RequestLeavesTheUploadMark) {
    const int i = loader.recordIndexAt(tkxSkinnedX);
    ASSERT_GE(i, 0);
    loader.setTime(3);
    loader.getCurrentAnimatedMesh(i);
    ASSERT_TRUE(loader.meshes[size_t(i)].hasChanged);

    loader.draw(TK_MESH_FILL);

    EXPECT_EQ(vertexBuffer(loader.meshes[size_t(i)]), tkxFlatten(loader.meshes[size_t(i)].animatedPositions));
}

// The boneless record's skinned arrays are zeros after every evaluation; its buffer
// keeps the imported positions.
TEST_F(AnimatedUploadTest, RecordWithoutBonesIsNeverUploaded) {
    tkxAssimpMeshHelper& record = loader.recordAt(tkxStillX);
    const std::vector<float> imported = vertexBuffer(record);
    for (float time : {1.0f, 8.0f}) {
        loader.setTime(time);
        loader.draw(TK_MESH_FILL);
    }
    EXPECT_EQ(vertexBuffer(record), imported);
    EXPECT_FALSE(record.hasChanged);
}

TEST_F(AnimatedUploadTest, MeshWithoutNormalsUpdatesItsPositionsOnly) {
    tkxAssimpMeshHelper& record = loader.recordAt(tkxSkinnedX);
    const size_t floats = size_t(record.mesh->mNumVertices) * 3;
    const std::vector<float> normalsBefore = normalBuffer(record);
    tkxHiddenNormals hidden(record.mesh);
    record.animatedNormals.clear();

    loader.updateGLResources();

    EXPECT_EQ(vertexBuffer(record), tkxFlatten(record.animatedPositions));
    EXPECT_EQ(tkxReadBuffer(record.vbo.getNormalId(), floats), normalsBefore);
    EXPECT_FALSE(record.hasChanged);
}

class StaticUploadTest : public tkxDrawTest {};

// Without animations draw never uploads, even for a record that claims a change;
// the upload itself would.
TEST_F(StaticUploadTest, SceneWithoutAnimationsNeverUploads) {
    loadSingleMesh(tkxFlatQuad("square", -1, -1, 1, 1));
    ASSERT_EQ(loader.getAnimationCount(), 0);
    tkxAssimpMeshHelper& record = loader.meshes.at(0);
    const size_t floats = size_t(record.mesh->mNumVertices) * 3;
    const std::vector<float> imported = tkxReadBuffer(record.vbo.getVertexId(), floats);
    for (aiVector3D& v : record.animatedPositions) v = aiVector3D(5, 6, 7);
    for (aiVector3D& n : record.animatedNormals) n = aiVector3D(0, 1, 0);
    record.hasChanged = true;

    loader.draw(TK_MESH_FILL);
    EXPECT_EQ(tkxReadBuffer(record.vbo.getVertexId(), floats), imported);
    EXPECT_TRUE(record.hasChanged);

    loader.updateGLResources();
    EXPECT_EQ(tkxReadBuffer(record.vbo.getVertexId(), floats), tkxFlatten(record.animatedPositions));
    EXPECT_EQ(tkxReadBuffer(record.vbo.getNormalId(), floats), tkxFlatten(record.animatedNormals));
    EXPECT_FALSE(record.hasChanged);
}

TEST_F(StaticUploadTest, NoRecordsNothingToUpload) {
    loader.updateGLResources();
    EXPECT_TRUE(loader.meshes.empty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
