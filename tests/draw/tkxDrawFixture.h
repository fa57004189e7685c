#pragma once
// Shared pieces of the drawing and animated-output tests: a loader whose stages and
// fields are reachable, scene builders written to a throw-away data folder, and a
// projection of caller-space points to window pixels.
#include <array>
#include <string>
#include <vector>

#include "tkTestGL.h"
#include "tkTestScene.h"
#include "tkxTestLoader.h"

class tkxDrawTestLoader : public tkxTestLoader {
public:
    // The record whose source mesh's smallest vertex x is `x0`. The test scenes give
    // each mesh its own x0, since post-processing may reorder the meshes and the
    // binary format keeps no mesh names. -1 (with a test failure) when none.
    int recordIndexAt(float x0);
    tkxAssimpMeshHelper& recordAt(float x0);
};

// A current context with the screen view, cleared to black, and plain state for
// coverage tests: no lighting, depth test, blending or culling; white colour.
class tkxDrawTest : public GLTest {
protected:
    void SetUp() override;
    // One mesh on the root node with one material, written and loaded.
    void loadSingleMesh(const tkTestMesh& mesh, const tkTestMaterial& material = {});

    tkTestDataFolder folder;
    tkxDrawTestLoader loader;
};

// A flat square in the z plane `z`, from (x0, y0) to (x1, y1), two triangles wound
// counter-clockwise seen from +z (or clockwise when `clockwise`), normals +z.
tkTestMesh tkxFlatQuad(const std::string& name, float x0, float y0, float x1, float y1,
                       float z = 0, bool clockwise = false);

// An animated scene of three meshes: "skinned" (a square with normals, texture
// coordinates and colours, every vertex weighted 1 to the bone "mover"), "alsoSkinned"
// (the same on a second square) and "still" (a square without bones). The animation
// slides the node "mover" from (2, 3, 0) at tick 0 to (12, 3, 0) at tick 10.
tkTestScene tkxAnimatedScene();
constexpr float tkxSkinnedX = -4, tkxAlsoSkinnedX = 2, tkxStillX = -1;  // their x0

// Writes `scene` into `folder` as `file` and loads it; false when either failed.
bool tkxWriteAndLoad(const tkTestScene& scene, const tkTestDataFolder& folder,
                     const std::string& file, tkxDrawTestLoader& loader);

// Where the loader puts model point `v` in the caller's model-view space:
// p + Z((-cx, -cy, cz) + s * R0(R1(...(k * v)))), Z the half turn about z.
tkVec3f tkxPlacedPoint(tkxDrawTestLoader& loader, const tkVec3f& v);

// A caller-space point projected with the current model-view and projection
// matrices and viewport, in window pixels with the origin top-left.
struct tkxWindowPoint {
    double x, y;
};
tkxWindowPoint tkxProjectToWindow(const tkVec3f& p);

// A model quad, corners in order round its outline, carried through the loader's
// placement and projected to the window.
struct tkxWindowQuad {
    tkxWindowPoint corners[4];
};
tkxWindowQuad tkxPlacedQuad(tkxDrawTestLoader& loader, const std::array<tkVec3f, 4>& corners);

// The whole back buffer as RGBA rows, bottom row first.
std::vector<unsigned char> tkxReadFrame();
size_t tkxDrawnPixelCount(const std::vector<unsigned char>& frame);

// Pixels of the current frame that disagree with the quads: drawn although more than
// `margin` pixels outside every quad, or background although more than `margin`
// inside one. Pixels nearer an edge than that may go either way.
struct tkxFrameMismatch {
    int strayDrawn = 0, missing = 0;
};
tkxFrameMismatch tkxCompareFrameWithQuads(const std::vector<tkxWindowQuad>& quads, double margin);

// Pixel is the colour cleared to (black) or anything drawn.
bool tkxIsBackground(const tkTestPixel& p);

// Any pixel in the (2r+1) square about (x, y) that is not background.
bool tkxAnyDrawnNear(double x, double y, int r);

// The floats of a GL buffer object.
std::vector<float> tkxReadBuffer(GLuint buffer, size_t floatCount);
std::vector<float> tkxFlatten(const std::vector<aiVector3D>& values);
