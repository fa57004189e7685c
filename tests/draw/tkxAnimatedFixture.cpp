/*
 * Loads the shared animated scene for each test and reads the results back in forms that can be
 * compared: source vectors converted to the toolkit's type, and the floats held in a record's GL
 * buffers. SetUp has to finish before the buffer helpers are used, since they need the loaded
 * records and a current context.
 */
#include "tkxAnimatedFixture.h"

void tkxAnimatedTest::SetUp() {
    tkxDrawTest::SetUp();
    ASSERT_TRUE(tkxWriteAndLoad(tkxAnimatedScene(), folder, "animated.assbin", loader));
    ASSERT_EQ(loader.meshes.size(), 3u);
    ASSERT_EQ(loader.getAnimationCount(), 1);
    // Stores copies, so later changes to a record's cached mesh do not reach them.
    for (const tkxAssimpMeshHelper& record : loader.meshes) loadTimeMeshes.push_back(record.cachedMesh);
}

std::vector<tkVec3f> tkxAnimatedTest::asTk(const std::vector<aiVector3D>& values) {
    return asTk(values.data(), unsigned(values.size()));
}

std::vector<tkVec3f> tkxAnimatedTest::asTk(const aiVector3D* values, unsigned count) {
    std::vector<tkVec3f> out;
    for (unsigned i = 0; i < count; i++) out.push_back(tkVec3f(values[i].x, values[i].y, values[i].z));
    return out;
}

std::vector<float> tkxAnimatedTest::vertexBuffer(const tkxAssimpMeshHelper& record) {
    // Three floats per vertex, so a quad of four vertices gives 12.
    return tkxReadBuffer(record.vbo.getVertexId(), size_t(record.mesh->mNumVertices) * 3);
}

std::vector<float> tkxAnimatedTest::normalBuffer(const tkxAssimpMeshHelper& record) {
    return tkxReadBuffer(record.vbo.getNormalId(), size_t(record.mesh->mNumVertices) * 3);
}

void tkxAnimatedTest::fillBuffer(GLuint buffer, size_t floatCount, float value) {
    const std::vector<float> values(floatCount, value);
    // The former binding is put back at the end, so the overwrite leaves no trace in the GL state
    // except the buffer's contents.
    GLint previous = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Replaces contents without resizing: the buffer must already hold at least floatCount floats,
    // otherwise GL raises an error and writes nothing.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(floatCount * sizeof(float)), values.data());
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(previous));
}
