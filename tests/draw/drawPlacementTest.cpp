// Where the model lands: every vertex v is drawn at p + (cx - s*vx, cy - s*vy, cz + s*vz)
// (with the extra rotations and scale where set); the centre is not scaled.
#include <cmath>
#include <vector>

#include "tkxDrawFixture.h"

namespace {

class DrawPlacementTest : public tkxDrawTest {};

// The viewer's case: bounds centred on the origin, the loaded scale, the window
// centre. The largest extent (4) becomes half the window width (512 pixels).
TEST_F(DrawPlacementTest, CentredModelSpansHalfTheWindowAboutItsCentre) {
    loadSingleMesh(tkxFlatQuad("square", -1, -2, 1, 2));
    loader.setPosition(512, 384, 0);
    loader.draw(TK_MESH_FILL);

    // Drawn over x 384..640 and y 128..640.
    EXPECT_FALSE(tkxIsBackground(tkTestReadPixel(512, 384)));
    EXPECT_FALSE(tkxIsBackground(tkTestReadPixel(390, 134)));
    EXPECT_FALSE(tkxIsBackground(tkTestReadPixel(634, 634)));
    EXPECT_TRUE(tkxIsBackground(tkTestReadPixel(378, 384)));
    EXPECT_TRUE(tkxIsBackground(tkTestReadPixel(646, 384)));
    EXPECT_TRUE(tkxIsBackground(tkTestReadPixel(512, 122)));
    EXPECT_TRUE(tkxIsBackground(tkTestReadPixel(512, 646)));
}

// Bounds (10, 20)..(30, 60), centre (20, 40), scale 4: drawn over x 412..492 and
// y 184..344, not about the window centre (which a scaled centre would give).
TEST_F(DrawPlacementTest, OffCentreModelShowsTheUnscaledCentre) {
    loadSingleMesh(tkxFlatQuad("offCentre", 10, 20, 30, 60));
    ASSERT_FLOAT_EQ(loader.getSceneCenter().x, 20);
    ASSERT_FLOAT_EQ(loader.getSceneCenter().y, 40);
    loader.normalizedScale = 4;
    loader.setPosition(512, 384, 0);
    loader.draw(TK_MESH_FILL);

    EXPECT_FALSE(tkxIsBackground(tkTestReadPixel(452, 264)));
    EXPECT_FALSE(tkxIsBackground(tkTestReadPixel(418, 190)));
    EXPECT_FALSE(tkxIsBackground(tkTestReadPixel(486, 338)));
    EXPECT_TRUE(tkxIsBackground(tkTestReadPixel(512, 384)));
    EXPECT_TRUE(tkxIsBackground(tkTestReadPixel(530, 420)));
    EXPECT_TRUE(tkxIsBackground(tkTestReadPixel(406, 264)));
    EXPECT_TRUE(tkxIsBackground(tkTestReadPixel(452, 350)));
}

struct PlacementCase {
    const char* name;
    float x0, y0, x1, y1, z;  // the flat quad
    tkVec3f position;
    double normalizedScale;  // replaces the measured one
    bool useNormalizedScale;
    tkVec3f scale;
    std::vector<float> rotationAngles;
    std::vector<tkVec3f> rotationAxes;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class DrawPlacementTable : public DrawPlacementTest,
                           public ::testing::WithParamInterface<PlacementCase> {};

// Each quad corner is predicted with the net-transform formula and projected with
// the screen view; points well inside the predicted outline are drawn and points
// beyond it are not.
TEST_P(DrawPlacementTable, CoversThePredictedOutline) {
    const PlacementCase& c = GetParam();
    loadSingleMesh(tkxFlatQuad("quad", c.x0, c.y0, c.x1, c.y1, c.z));
    loader.normalizedScale = c.normalizedScale;
    loader.useNormalizedScale = c.useNormalizedScale;
    loader.scale = c.scale;
    loader.rotationAngles = c.rotationAngles;
    loader.rotationAxes = c.rotationAxes;
    loader.setPosition(c.position.x, c.position.y, c.position.z);
    loader.draw(TK_MESH_FILL);

    const tkVec3f corners[4] = {{c.x0, c.y0, c.z}, {c.x1, c.y0, c.z}, {c.x1, c.y1, c.z}, {c.x0, c.y1, c.z}};
    tkxWindowPoint window[4];
    tkxWindowPoint centroid{0, 0};
    for (int i = 0; i < 4; i++) {
        window[i] = tkxProjectToWindow(tkxPlacedPoint(loader, corners[i]));
        centroid.x += window[i].x / 4;
        centroid.y += window[i].y / 4;
    }
    // Moves p along the ray from the centroid: by a fraction, or by a pixel distance.
    auto fraction = [&](const tkxWindowPoint& p, double f) {
        return tkxWindowPoint{centroid.x + (p.x - centroid.x) * f, centroid.y + (p.y - centroid.y) * f};
    };
    auto shifted = [&](const tkxWindowPoint& p, double pixels) {
        const double dx = p.x - centroid.x, dy = p.y - centroid.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        return tkxWindowPoint{p.x + dx / length * pixels, p.y + dy / length * pixels};
    };
    auto drawnAt = [](const tkxWindowPoint& p) { return !tkxIsBackground(tkTestReadPixel(int(p.x), int(p.y))); };
    const double margin = 8;

    EXPECT_TRUE(drawnAt(centroid)) << "centre " << centroid.x << "," << centroid.y;
    for (int i = 0; i < 4; i++) {
        const tkxWindowPoint corner = window[i];
        const tkxWindowPoint edgeMiddle{(window[i].x + window[(i + 1) % 4].x) / 2,
                                        (window[i].y + window[(i + 1) % 4].y) / 2};
        const tkxWindowPoint inside[] = {fraction(corner, 0.9), shifted(edgeMiddle, -margin)};
        const tkxWindowPoint outside[] = {shifted(corner, margin), shifted(edgeMiddle, margin)};
        for (const tkxWindowPoint& p : inside) {
            EXPECT_TRUE(drawnAt(p)) << "inside " << p.x << "," << p.y;
        }
        for (const tkxWindowPoint& p : outside) {
            EXPECT_FALSE(drawnAt(p)) << "outside " << p.x << "," << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, DrawPlacementTable,
    ::testing::Values(
        PlacementCase{"offCentreAwayFromTheMiddle", 40, 30, 80, 60, 0, {400, 400, 0}, 5, true, {1, 1, 1}, {}, {}},
        // The centre's z is added, not subtracted, and the vertex z is scaled: the
        // perspective magnification shows both.
        PlacementCase{"raisedTowardsTheViewer", -20, -20, 20, 20, 20, {512, 384, 0}, 10, true, {1, 1, 1}, {}, {}},
        PlacementCase{"normalizedScaleOff", -150, -60, 150, 60, 0, {500, 300, 0}, 7, false, {1, 1, 1}, {}, {}},
        PlacementCase{"extraScaleActsFirst", -30, -10, 30, 10, 0, {512, 384, 0}, 3, true, {2, 5, 1}, {}, {}},
        // Rotations apply in list order with the last acting first, after the scale.
        PlacementCase{"rotationsThenScale", -20, -10, 40, 10, 0, {512, 384, 0}, 4, true, {2, 1, 1},
                      {90, 40}, {{0, 0, 1}, {1, 0, 0}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
