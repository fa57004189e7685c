#pragma once
#include <memory>

#include "tkGL.h"

// A vertex-buffer object: one GPU buffer per array, created on first upload.
// Copies share the buffers; the last copy to go deletes them.
class tkVbo {
public:
    // `total` elements of `stride` bytes each (4 bytes per index) with the usage hint.
    void setVertexData(const float* vertices, int numCoords, int total, int usage, int stride);
    void setColorData(const float* colors, int total, int usage, int stride);
    void setNormalData(const float* normals, int total, int usage, int stride);
    void setTexCoordData(const float* texCoords, int total, int usage, int stride);
    void setIndexData(const unsigned int* indices, int total, int usage);

    // Overwrite `total` elements from offset 0 at the stride given at upload.
    void updateVertexData(const float* vertices, int total);
    void updateNormalData(const float* normals, int total);

    // Draws `count` indices as primitives of `drawMode` (a GL primitive such as
    // GL_TRIANGLES); nothing without vertex data or an index array.
    void drawElements(int drawMode, int count) const;

    // GL buffer names, 0 where the array was never uploaded.
    GLuint getVertexId() const;
    GLuint getColorId() const;
    GLuint getNormalId() const;
    GLuint getTexCoordId() const;
    GLuint getIndexId() const;

    struct Buffer;  // one GL buffer with its layout

private:
    std::shared_ptr<Buffer> vertices_, colors_, normals_, texCoords_, indices_;
    int vertexCoords_ = 3;
};
