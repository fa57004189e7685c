/*
 * Builds small scenes, loads them through files in the test's data folder, and checks what a draw
 * put on the screen. The expected picture is computed apart from the draw: a model point goes
 * through the loader's scale, rotations, centring and position, then through the current GL
 * matrices to window pixels. The frame is then read back and compared with the resulting quads
 * pixel by pixel. Projection uses the matrices current at the time of the call, so it must run
 * under the same view as the draw.
 */
#include "tkxDrawFixture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tkAppRunner.h"
#include "tkGraphics.h"

void tkxDrawTest::SetUp() {
    // The base set-up comes first, as the GL calls below need a current context.
    GLTest::SetUp();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    tkSetColor(255, 255, 255, 255);
}

void tkxDrawTest::loadSingleMesh(const tkTestMesh& mesh, const tkTestMaterial& material) {
    tkTestScene scene;
    scene.meshes.push_back(mesh);
    scene.materials.push_back(material);
    scene.root.meshes = {0};
    ASSERT_TRUE(tkxWriteAndLoad(scene, folder, "model.assbin", loader));
}

int tkxDrawTestLoader::recordIndexAt(float x0) {
    for (size_t i = 0; i < meshes.size(); i++) {
        const aiMesh* mesh = meshes[i].mesh;
        // Reads vertex 0 before the loop, so a mesh must have at least one vertex.
        float smallest = mesh->mVertices[0].x;
        for (unsigned v = 1; v < mesh->mNumVertices; v++) smallest = std::min(smallest, mesh->mVertices[v].x);
        // An exact float comparison: it relies on the coordinate coming through writing and
        // loading unchanged, so x0 must be the very value given to the scene.
        if (smallest == x0) return static_cast<int>(i);
    }
    // Records the failure but does not stop the test; the caller still gets -1 and must not use it
    // as an index.
    ADD_FAILURE() << "no record with its smallest x at " << x0;
    return -1;
}

tkxAssimpMeshHelper& tkxDrawTestLoader::recordAt(float x0) {
    const int i = recordIndexAt(x0);
    // A reference cannot stand for "none", so the test is ended by an exception instead of
    // indexing with -1.
    if (i < 0) throw std::runtime_error("no such record");
    return meshes[static_cast<size_t>(i)];
}

tkTestMesh tkxFlatQuad(const std::string& name, float x0, float y0, float x1, float y1, float z,
                       bool clockwise) {
    tkTestMesh m;
    m.name = name;
    // Corners run round the outline from (x0, y0), counter-clockwise seen from +z as long as x0 <
    // x1 and y0 < y1.
    m.vertices = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    m.normals.assign(4, aiVector3D(0, 0, 1));
    m.texCoords = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    if (clockwise) {
        // Swapping the last two corners of a triangle reverses its winding. The normals stay at
        // +z, so only the facing changes.
        m.faces = {{0, 2, 1}, {0, 3, 2}};
    } else {
        m.faces = {{0, 1, 2}, {0, 2, 3}};
    }
    return m;
}

tkTestScene tkxAnimatedScene() {
    tkTestScene scene;
    auto skinned = [](const std::string& name, float x0, unsigned material) {
        // Each skinned square is two units wide: x0 = -4 spans -4 to -2 and x0 = 2 spans 2 to 4,
        // leaving a gap between them.
        tkTestMesh m = tkxFlatQuad(name, x0, -1, x0 + 2, 1);
        m.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 0.5f}};
        m.material = material;
        m.bones.push_back({"mover", aiMatrix4x4(), {{0, 1}, {1, 1}, {2, 1}, {3, 1}}});
        return m;
    };
    // Lies at y 3 to 5, above the skinned squares' -1 to 1, and has a smallest x of its own for
    // the lookup by x0.
    tkTestMesh still = tkxFlatQuad("still", -1, 3, 1, 5);
    still.material = 2;
    scene.meshes = {skinned("skinned", -4, 0), skinned("alsoSkinned", 2, 1), still};
    for (int i = 0; i < 3; i++) {
        tkTestMaterial material;
        material.name = "material" + std::to_string(i);
        // Red rises with the index, 0.2, 0.4, 0.6, so the three materials can be told apart.
        material.diffuse = aiColor4D(0.2f * float(i + 1), 0.5f, 0.5f, 1);
        scene.materials.push_back(material);
    }
    scene.root.meshes = {0, 1, 2};
    // At rest the node is at the origin, while the animation starts at (2, 3, 0); the rest pose
    // therefore differs from tick 0.
    scene.root.children.push_back({"mover", tkTestNode::translation(0, 0, 0), {}, {}});
    tkTestAnimation slide;
    slide.name = "slide";
    slide.duration = 10;
    slide.channels.push_back({"mover", {{0, aiVector3D(2, 3, 0)}, {10, aiVector3D(12, 3, 0)}}, {}, {}});
    scene.animations.push_back(slide);
    return scene;
}

bool tkxWriteAndLoad(const tkTestScene& scene, const tkTestDataFolder& folder,
                     const std::string& file, tkxDrawTestLoader& loader) {
    // The writer takes the full path, the loader only the name within the data folder.
    if (!scene.write(folder.path(file))) return false;
    return loader.loadModel(file);
}

// glRotate's matrix: the axis is normalised, the angle in degrees.
static tkVec3f rotated(const tkVec3f& v, float degrees, tkVec3f axis) {
    // The axis must not have zero length, or the divisions below give no usable direction.
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y +
                                    double(axis.z) * axis.z);
    const double x = axis.x / length, y = axis.y / length, z = axis.z / length;
    const double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    const double dot = x * v.x + y * v.y + z * v.z;
    // Rodrigues: v cos + (axis x v) sin + axis (axis . v)(1 - cos)
    return tkVec3f(float(v.x * c + (y * v.z - z * v.y) * s + x * dot * (1 - c)),
                   float(v.y * c + (z * v.x - x * v.z) * s + y * dot * (1 - c)),
                   float(v.z * c + (x * v.y - y * v.x) * s + z * dot * (1 - c)));
}

tkVec3f tkxPlacedPoint(tkxDrawTestLoader& loader, const tkVec3f& v) {
    tkVec3f q(loader.scale.x * v.x, loader.scale.y * v.y, loader.scale.z * v.z);
    // Runs from the last rotation to the first, because in a chain of matrix calls the one issued
    // last acts on the point first. The loader's scale has already been applied.
    for (size_t i = loader.rotationAngles.size(); i-- > 0;) {
        q = rotated(q, loader.rotationAngles[i], loader.rotationAxes[i]);
    }
    const float s = loader.useNormalizedScale ? float(loader.normalizedScale) : 1.0f;
    const aiVector3D c = loader.sceneCenter;
    // With no rotation, unit scale, s = 2, centre (1, 0, 0) and position (512, 384, 0), the point
    // (3, 0, 0) gives inner = (-1 + 2 * 3, 0, 0) = (5, 0, 0) and ends at (507, 384, 0). The half
    // turn about z negates x and y but leaves z.
    const tkVec3f inner(-c.x + s * q.x, -c.y + s * q.y, c.z + s * q.z);
    const tkVec3f p = loader.getPosition();
    return tkVec3f(p.x - inner.x, p.y - inner.y, p.z + inner.z);
}

tkxWindowPoint tkxProjectToWindow(const tkVec3f& p) {
    double modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double in[4] = {p.x, p.y, p.z, 1};
    double eye[4] = {0, 0, 0, 0}, clip[4] = {0, 0, 0, 0};
    // Column-major matrices.
    for (int r = 0; r < 4; r++) {
        // Element k * 4 + r is row r of column k, so the translation sits in elements 12 to 14.
        for (int k = 0; k < 4; k++) eye[r] += modelView[k * 4 + r] * in[k];
    }
    for (int r = 0; r < 4; r++) {
        for (int k = 0; k < 4; k++) clip[r] += projection[k * 4 + r] * eye[k];
    }
    // The divide by w needs a point that is not in the eye plane, where w is 0 under a perspective
    // projection.
    const double ndcX = clip[0] / clip[3], ndcY = clip[1] / clip[3];
    const double windowX = viewport[0] + (ndcX + 1) * 0.5 * viewport[2];
    const double windowYUp = viewport[1] + (ndcY + 1) * 0.5 * viewport[3];
    // GL counts window y from the bottom. With a viewport filling the window, ndcY = 1 gives the
    // full height and so becomes 0, the top edge.
    return {windowX, tkGetHeight() - windowYUp};
}

tkxWindowQuad tkxPlacedQuad(tkxDrawTestLoader& loader, const std::array<tkVec3f, 4>& corners) {
    tkxWindowQuad quad;
    for (int i = 0; i < 4; i++) quad.corners[i] = tkxProjectToWindow(tkxPlacedPoint(loader, corners[i]));
    return quad;
}

std::vector<unsigned char> tkxReadFrame() {
    std::vector<unsigned char> pixels(size_t(tkGetWidth()) * size_t(tkGetHeight()) * 4);
    glFinish();
    // Four bytes per pixel make each row a multiple of four long, so GL's default pack alignment
    // adds no padding.
    glReadPixels(0, 0, tkGetWidth(), tkGetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// An RGBA pixel of a read-back frame that is not the black it was cleared to.
static bool isDrawn(const unsigned char* rgba) { return rgba[0] != 0 || rgba[1] != 0 || rgba[2] != 0; }

size_t tkxDrawnPixelCount(const std::vector<unsigned char>& frame) {
    size_t drawn = 0;
    for (size_t at = 0; at < frame.size(); at += 4) {
        if (isDrawn(&frame[at])) drawn++;
    }
    return drawn;
}

// How far (x, y) lies inside the convex quad, in pixels: the least distance to its
// edge lines, negative outside. The corners may run either way round.
static double depthInside(const tkxWindowQuad& quad, double x, double y) {
    double twiceArea = 0;
    for (int i = 0; i < 4; i++) {
        const tkxWindowPoint& a = quad.corners[i];
        const tkxWindowPoint& b = quad.corners[(i + 1) % 4];
        // Sums twice the signed area; its sign tells which way round the corners run.
        twiceArea += a.x * b.y - b.x * a.y;
    }
    const double turn = twiceArea < 0 ? -1 : 1;
    double least = 1e300;
    for (int i = 0; i < 4; i++) {
        const tkxWindowPoint& a = quad.corners[i];
        const tkxWindowPoint& b = quad.corners[(i + 1) % 4];
        const double ex = b.x - a.x, ey = b.y - a.y;
        // The cross product divided by the edge length is the distance to the edge line. For the
        // square (0, 0), (10, 0), (10, 10), (0, 10) the turn is 1, and the point (3, 2) gives 10 *
        // 2 / 10 = 2 for the first edge. Neighbouring corners must not coincide, since the length
        // is the divisor.
        const double distance = turn * (ex * (y - a.y) - ey * (x - a.x)) / std::sqrt(ex * ex + ey * ey);
        least = std::min(least, distance);
    }
    return least;
}

tkxFrameMismatch tkxCompareFrameWithQuads(const std::vector<tkxWindowQuad>& quads, double margin) {
    const std::vector<unsigned char> frame = tkxReadFrame();
    const int width = tkGetWidth(), height = tkGetHeight();
    tkxFrameMismatch mismatch;
    for (int row = 0; row < height; row++) {
        for (int x = 0; x < width; x++) {
            const bool drawn = isDrawn(&frame[(size_t(row) * size_t(width) + size_t(x)) * 4]);
            // Pixel centres, in window coordinates with y down.
            const double cx = x + 0.5, cy = (height - 1 - row) + 0.5;
            double deepest = -1e300;
            // The greatest depth over the quads counts, so lying inside one is enough where
            // several overlap. With no quads the value stays at -1e300 and any drawn pixel is
            // stray.
            for (const tkxWindowQuad& quad : quads) deepest = std::max(deepest, depthInside(quad, cx, cy));
            if (drawn && deepest < -margin) mismatch.strayDrawn++;
            if (!drawn && deepest > margin) mismatch.missing++;
        }
    }
    return mismatch;
}

bool tkxIsBackground(const tkTestPixel& p) { return p.r == 0 && p.g == 0 && p.b == 0; }

bool tkxAnyDrawnNear(double x, double y, int r) {
    // Rounds to the nearest pixel; r = 0 tests just that one.
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (int dy = -r; dy <= r; dy++) {
        for (int dx = -r; dx <= r; dx++) {
            if (!tkxIsBackground(tkTestReadPixel(cx + dx, cy + dy))) return true;
        }
    }
    return false;
}

std::vector<float> tkxReadBuffer(GLuint buffer, size_t floatCount) {
    // Filled with a conspicuous value: when GL refuses the read, for example because the range
    // exceeds the buffer, these numbers remain and a comparison fails visibly.
    std::vector<float> values(floatCount, -12345.0f);
    GLint previous = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(floatCount * sizeof(float)), values.data());
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(previous));
    return values;
}

// Gives the x, y, z sequence of a tightly packed buffer, so the result can be compared directly
// with tkxReadBuffer's.
std::vector<float> tkxFlatten(const std::vector<aiVector3D>& values) {
    std::vector<float> out;
    for (const aiVector3D& v : values) {
        out.push_back(v.x);
        out.push_back(v.y);
        out.push_back(v.z);
    }
    return out;
}
