/*
 * Turns the mesh's CPU arrays into GL buffers on the first draw and then draws them by index.
 * Later draws skip the upload and go straight to the tkVbo.
 */
#include "tkVboMesh.h"

#include "tkGL.h"

namespace {
// The value types are plain runs of floats.
template <class T>
const float* floats(const std::vector<T>& values) {
    // The cast needs elements that lie end to end with no other members: a tkVec3f is x, y, z, so
    // two of them read as six floats.
    return reinterpret_cast<const float*>(values.data());
}

GLenum glPrimitive(tkPrimitiveMode mode) {
    switch (mode) {
        case TK_PRIMITIVE_TRIANGLES: return GL_TRIANGLES;
        case TK_PRIMITIVE_TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
        case TK_PRIMITIVE_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
        case TK_PRIMITIVE_LINES: return GL_LINES;
        case TK_PRIMITIVE_LINE_STRIP: return GL_LINE_STRIP;
        case TK_PRIMITIVE_LINE_LOOP: return GL_LINE_LOOP;
        case TK_PRIMITIVE_POINTS: return GL_POINTS;
    }
    // Reached only by a value outside the listed modes, which is drawn as triangles.
    return GL_TRIANGLES;
}
}  // namespace

// Needs a current GL context. A mesh without indices draws nothing, because no index buffer is
// made and drawElements returns early.
void tkVboMesh::draw() {
    if (!uploaded_) {
        const auto& vertices = getVertices();
        const int count = static_cast<int>(vertices.size());
        vbo_.setVertexData(floats(vertices), 3, count, GL_STATIC_DRAW, sizeof(tkVec3f));
        // An array shorter or longer than the vertex list would be read out of step.
        if (getNormals().size() == vertices.size())
            vbo_.setNormalData(floats(getNormals()), count, GL_STATIC_DRAW, sizeof(tkVec3f));
        if (getColors().size() == vertices.size())
            vbo_.setColorData(floats(getColors()), count, GL_STATIC_DRAW, sizeof(tkFloatColor));
        if (getTexCoords().size() == vertices.size())
            vbo_.setTexCoordData(floats(getTexCoords()), count, GL_STATIC_DRAW, sizeof(tkVec2f));
        if (!getIndices().empty())
            vbo_.setIndexData(getIndices().data(), static_cast<int>(getIndices().size()), GL_STATIC_DRAW);
        uploaded_ = true;
    }
    vbo_.drawElements(glPrimitive(getMode()), static_cast<int>(getIndices().size()));
}
