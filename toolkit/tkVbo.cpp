/*
 * Keeps vertex attributes and indices in GL buffers and draws them with the fixed-function client
 * arrays. The setters go through upload, which creates a buffer on first use and records its
 * stride and element count. The update methods and drawElements then depend on that record for
 * byte sizes and limits, so an upload has to come first. Each operation leaves its buffer target
 * bound to 0.
 */
#include "tkVbo.h"

#include "tkLog.h"
#include "tkToString.h"

// One GL buffer and the layout it was uploaded with; deleted when the last tkVbo
// sharing it goes. Without a current context (process teardown) nothing is called.
struct tkVbo::Buffer {
    GLuint id = 0;
    int stride = 0;  // bytes per element
    int total = 0;   // elements uploaded

    ~Buffer() {
        if (id != 0 && tkHasCurrentGLContext()) glDeleteBuffers(1, &id);
    }
};

namespace {
using BufferPtr = std::shared_ptr<tkVbo::Buffer>;

// The buffer is passed by reference so that a first upload can fill the caller's empty pointer.
// Later uploads keep the same GL name, so copies of the tkVbo see the new data and layout.
void upload(BufferPtr& buffer, GLenum target, const void* data, int total, int usage, int stride,
            const char* what) {
    // Null data is accepted only with a total of 0, which leaves an empty buffer. A refusal comes
    // before any change to the buffer, so earlier contents and layout survive.
    if (total < 0 || stride < 0 || (total > 0 && data == nullptr)) {
        tkLog(TK_LOG_ERROR, std::string("tkVbo: refusing to upload ") + what + " data of " + tkToString(total) +
                                " elements");
        return;
    }
    if (!buffer) {
        buffer = std::make_shared<tkVbo::Buffer>();
        glGenBuffers(1, &buffer->id);
    }
    buffer->stride = stride;
    buffer->total = total;
    glBindBuffer(target, buffer->id);
    // The cast comes before the multiplication so that the byte count is computed in GLsizeiptr
    // rather than int.
    glBufferData(target, static_cast<GLsizeiptr>(total) * stride, data, static_cast<GLenum>(usage));
    glBindBuffer(target, 0);
}

void update(const BufferPtr& buffer, const float* data, int total, const char* what) {
    if (!buffer) {
        tkLog(TK_LOG_ERROR, std::string("tkVbo: no ") + what + " buffer to update");
        return;
    }
    // The count recorded at upload is the limit, since glBufferSubData cannot grow a buffer. A
    // smaller total is allowed and leaves the remaining elements as they were.
    if (total < 0 || total > buffer->total || (total > 0 && data == nullptr)) {
        tkLog(TK_LOG_ERROR, std::string("tkVbo: cannot update ") + tkToString(total) + " " + what +
                                " elements of a buffer holding " + tkToString(buffer->total));
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer->id);
    // The source must use the upload's stride: 10 elements at stride 12 overwrite the first 120
    // bytes.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(total) * buffer->stride, data);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// A stride of 0 means tightly packed, as it does for OpenGL.
int strideOr(int stride, int packed) { return stride > 0 ? stride : packed; }
}  // namespace

void tkVbo::setVertexData(const float* vertices, int numCoords, int total, int usage, int stride) {
    if (numCoords < 2 || numCoords > 4) {
        tkLog(TK_LOG_ERROR, "tkVbo: unsupported vertex size " + tkToString(numCoords));
        return;
    }
    vertexCoords_ = numCoords;
    // A packed element has 4 bytes per float, so three coordinates give a stride of 12 when the
    // caller passes 0.
    upload(vertices_, GL_ARRAY_BUFFER, vertices, total, usage, strideOr(stride, numCoords * 4), "vertex");
}

void tkVbo::setColorData(const float* colors, int total, int usage, int stride) {
    // Four floats per colour make 16 bytes, matching the size 4 given to glColorPointer in
    // drawElements.
    upload(colors_, GL_ARRAY_BUFFER, colors, total, usage, strideOr(stride, 16), "colour");
}

void tkVbo::setNormalData(const float* normals, int total, int usage, int stride) {
    upload(normals_, GL_ARRAY_BUFFER, normals, total, usage, strideOr(stride, 12), "normal");
}

void tkVbo::setTexCoordData(const float* texCoords, int total, int usage, int stride) {
    upload(texCoords_, GL_ARRAY_BUFFER, texCoords, total, usage, strideOr(stride, 8), "texture coordinate");
}

void tkVbo::setIndexData(const unsigned int* indices, int total, int usage) {
    upload(indices_, GL_ELEMENT_ARRAY_BUFFER, indices, total, usage, 4, "index");
}

void tkVbo::updateVertexData(const float* vertices, int total) { update(vertices_, vertices, total, "vertex"); }
void tkVbo::updateNormalData(const float* normals, int total) { update(normals_, normals, total, "normal"); }

void tkVbo::drawElements(int drawMode, int count) const {
    if (!vertices_ || !indices_ || vertices_->total == 0) return;
    // Never read past the index array.
    if (count > indices_->total) count = indices_->total;
    // Reached with 0 when the index buffer is empty or the caller asks for none; a negative count
    // also stops here, before any GL state changes.
    if (count <= 0) return;

    glBindBuffer(GL_ARRAY_BUFFER, vertices_->id);
    glEnableClientState(GL_VERTEX_ARRAY);
    // glVertexPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
    // each array is bound just before its pointer is set. The null pointer then means byte offset
    // 0 in that buffer.
    glVertexPointer(vertexCoords_, GL_FLOAT, vertices_->stride, nullptr);
    // An attribute without a buffer stays disabled, and GL uses its current normal, colour or
    // texture coordinate for the whole draw.
    if (normals_) {
        glBindBuffer(GL_ARRAY_BUFFER, normals_->id);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, normals_->stride, nullptr);
    }
    if (colors_) {
        glBindBuffer(GL_ARRAY_BUFFER, colors_->id);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, colors_->stride, nullptr);
    }
    if (texCoords_) {
        glBindBuffer(GL_ARRAY_BUFFER, texCoords_->id);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, texCoords_->stride, nullptr);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_->id);
    glDrawElements(static_cast<GLenum>(drawMode), count, GL_UNSIGNED_INT, nullptr);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The conditions mirror the enabling above. An array left enabled would be read by later draws
    // that supply no data for it.
    if (texCoords_) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (colors_) glDisableClientState(GL_COLOR_ARRAY);
    if (normals_) glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GLuint tkVbo::getVertexId() const { return vertices_ ? vertices_->id : 0; }
GLuint tkVbo::getColorId() const { return colors_ ? colors_->id : 0; }
GLuint tkVbo::getNormalId() const { return normals_ ? normals_->id : 0; }
GLuint tkVbo::getTexCoordId() const { return texCoords_ ? texCoords_->id : 0; }
GLuint tkVbo::getIndexId() const { return indices_ ? indices_->id : 0; }
