// The polygon mode argument: points, edges or filled triangles, and the caller's own
// polygon mode is back afterwards.
#include "tkxDrawFixture.h"

namespace {

struct ModeCase {
    const char* name;
    int mode;
    bool interiorDrawn, edgeDrawn, cornerDrawn;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class DrawModeTest : public tkxDrawTest, public ::testing::WithParamInterface<ModeCase> {};

// The square (-1, -1)..(1, 1) at the window centre with the loaded scale 256 covers
// x 256..768 and y 128..640; its triangles share one diagonal.
TEST_P(DrawModeTest, DrawsWhatTheModeAsksFor) {
    const ModeCase& c = GetParam();
    loadSingleMesh(tkxFlatQuad("square", -1, -1, 1, 1));
    loader.setPosition(512, 384, 0);
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_POINT);

    loader.draw(static_cast<tkPolyRenderMode>(c.mode));

    // Interior points off both diagonals; an edge middle; a corner.
    EXPECT_EQ(!tkxIsBackground(tkTestReadPixel(512, 300)), c.interiorDrawn);
    EXPECT_EQ(!tkxIsBackground(tkTestReadPixel(430, 384)), c.interiorDrawn);
    EXPECT_EQ(tkxAnyDrawnNear(512, 128, 2), c.edgeDrawn);
    EXPECT_EQ(tkxAnyDrawnNear(768, 384, 2), c.edgeDrawn);
    EXPECT_EQ(tkxAnyDrawnNear(256, 640, 2), c.cornerDrawn);

    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_LINE);
    EXPECT_EQ(polygonMode[1], GL_POINT);
}

INSTANTIATE_TEST_SUITE_P(Modes, DrawModeTest,
                         ::testing::Values(ModeCase{"points", TK_MESH_POINTS, false, false, true},
                                           ModeCase{"edges", TK_MESH_WIREFRAME, false, true, true},
                                           ModeCase{"filled", TK_MESH_FILL, true, true, true},
                                           // The toolkit reports the value and fills.
                                           ModeCase{"unknownFills", 7, true, true, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
