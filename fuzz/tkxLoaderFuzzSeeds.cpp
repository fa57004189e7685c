// Writes the fuzz target's seed corpus into the folder given as the only argument:
// the project's model, scenes built with the test scene builder (static, animated,
// skinned, textured, every material key) in the binary format, and small hand-written
// texts in the other formats the target picks. Each seed is one selector byte, then the file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tkTestScene.h"
#include "tkxLoaderFuzzInput.h"

namespace {

// Returns the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the iterator of a failed stream equals the end iterator at once; main relies on that to notice
// that the model is not there.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes one seed and replaces a file of the same name. The suffix lets a plain and an optimised
// seed of one model stand side by side: "kelbCube" and "kelbCube-optimized". The folder must
// already exist, since opening a stream does not create it.
bool writeSeed(const std::string& folder, const std::string& name, const std::string& extension,
               bool optimize, const std::string& bytes) {
    std::ofstream out(folder + "/" + name + (optimize ? "-optimized" : ""), std::ios::binary);
    // The target undoes this byte with a remainder and a division by 6. An optimised ".assbin"
    // gives 2 + 6 = 8, and there 8 % 6 = 2 picks ".assbin" again while 8 / 6 = 1 is odd, so the
    // load is optimised. An extension outside the table would give 0, which is a plain ".dae".
    out.put(static_cast<char>(tkxFuzzSelectorFor(extension, optimize)));
    out << bytes;
    // The fail state sticks, so this one test also covers a failed open or a failed put above.
    return static_cast<bool>(out);
}

// A scene without animations, with one mesh on the root and one on a child node moved 3 along x,
// so a loader has to apply a node transform to get the box into place.
tkTestScene staticScene() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::quad("plane"));
    s.meshes.push_back(tkTestMesh::box("box", {-1, -1, -1}, {1, 2, 3}));
    // Refers to the second material, which exists only after the resize below; the index and that
    // size have to change together.
    s.meshes[1].material = 1;
    s.materials.resize(2);
    s.materials[1].diffuse = aiColor4D(1, 0, 0, 1);
    s.materials[1].blend = 1;
    s.materials[1].twoSided = 1;
    s.root.meshes = {0};
    s.root.children.push_back({"child", tkTestNode::translation(3, 0, 0), {1}, {}});
    return s;
}

// Two bones on one square, with key lists that overlap, step backwards and hold one key.
tkTestScene skinnedScene() {
    tkTestScene s = tkTestTwoBoneQuadScene("skin.png");
    tkTestAnimation walk;
    walk.name = "walk";
    walk.duration = 10;
    // The lists hold position, rotation and scaling keys in that order. The position times run 0,
    // 5, 2, so a search that expects rising times meets a step back, and the lists end at
    // different times within the duration of 10.
    walk.channels.push_back({"upper",
                             {{0, aiVector3D(0, 1, 0)}, {5, aiVector3D(1, 1, 0)}, {2, aiVector3D(0, 0, 0)}},
                             {{0, aiQuaternion(1, 0, 0, 0)}, {10, aiQuaternion(0, 0, 0, 1)}},
                             {{0, aiVector3D(1, 1, 1)}, {4, aiVector3D(2, 2, 2)}}});
    // A single key leaves no pair to interpolate between, and the rotation and scaling lists are
    // empty, so the reader needs an answer for both cases.
    walk.channels.push_back({"lower", {{3, aiVector3D(0, 2, 0)}}, {}, {}});
    walk.channels.push_back({"nobody", {{0, aiVector3D(9, 9, 9)}}, {}, {}});
    s.animations.push_back(walk);
    tkTestAnimation idle;
    idle.name = "idle";
    // Both rotation keys sit at time 0, so the span between them is zero and cannot be used as a
    // divisor. Their dot product is 0.7 * -0.7 = -0.49; a negative value makes shortest-path
    // interpolation flip one of them. The duration is left at the builder's default.
    idle.channels.push_back({"lower", {}, {{0, aiQuaternion(0.7f, 0.7f, 0, 0)}, {0, aiQuaternion(-0.7f, 0, 0.7f, 0)}}, {}});
    s.animations.push_back(idle);
    return s;
}

// A textured quad whose material holds every key the loader reads, one with values of
// each type, and one with the values stored as strings, as hostile files hold them.
tkTestScene materialScene() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::quad("plane"));
    s.meshes.push_back(tkTestMesh::quad("other", 2));
    s.meshes[1].material = 1;
    // Has to come before the two references below: growing the vector later could move its
    // elements and leave both references dangling.
    s.materials.resize(2);
    tkTestMaterial& typed = s.materials[0];
    typed.diffuseTexture = "maps/skin.png";
    typed.diffuse = aiColor4D(0.5f, 0.25f, 1, 1);
    typed.specular = aiColor4D(1, 1, 1, 1);
    typed.ambient = aiColor4D(0.1f, 0.1f, 0.1f, 1);
    typed.emissive = aiColor4D(0, 0, 0, 1);
    typed.shininess = 250;
    typed.blend = 0;
    typed.twoSided = 1;
    // These keys are given raw, with their storage type and bytes spelled out. The diffuse
    // semantic ties them to the diffuse texture, where the colour and number keys of the other
    // material use 0.
    typed.rawProperties = {{"$tex.mapping", aiTextureType_DIFFUSE, aiPTI_Integer, tkTestBytes(0, 1)},
                           {"$tex.uvwsrc", aiTextureType_DIFFUSE, aiPTI_Integer, tkTestBytes(0, 1)}};
    tkTestMaterial& strings = s.materials[1];
    strings.name = "strings";
    // The stored type differs from what a reader of each key would expect. Colour and shininess
    // come as text, specular as doubles, and the two-sided flag as a buffer of a single byte,
    // which is shorter than an int, so reading it as one without checking the length would run
    // past its end.
    strings.rawProperties = {{"$tex.file", aiTextureType_DIFFUSE, aiPTI_String, tkTestStoredString("skin.png")},
                             {"$clr.diffuse", 0, aiPTI_String, tkTestStoredString("1 0 0 1")},
                             {"$clr.specular", 0, aiPTI_Double, tkTestBytes(0.5, 4)},
                             {"$mat.shininess", 0, aiPTI_String, tkTestStoredString("32")},
                             {"$mat.blend", 0, aiPTI_String, tkTestStoredString("1")},
                             {"$mat.twosided", 0, aiPTI_Buffer, std::string(1, '\1')}};
    s.root.meshes = {0, 1};
    return s;
}

// The scene builder writes to a path, so the scene goes through a temporary file that is read back
// and removed before its seeds are written; otherwise it would stay in the corpus as an input
// without a selector byte. The same bytes then serve both the plain and the optimised seed.
bool writeScene(const std::string& folder, const std::string& name, const tkTestScene& scene) {
    const std::string path = folder + "/" + name + ".assbin.tmp";
    if (!scene.write(path)) return false;
    const std::string bytes = readFile(path);
    std::remove(path.c_str());
    return writeSeed(folder, name, ".assbin", false, bytes) && writeSeed(folder, name, ".assbin", true, bytes);
}

// The second face has four corners but the text defines only three vertices, so its last index
// points past the list. The first face gives position, texture and normal indices, the second
// positions alone.
const char* const objTriangle =
    "o tri\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
    "usemtl none\nf 1/1/1 2/2/1 3/3/1\nf 1 2 3 4\n";

// A one-triangle COLLADA file. `libraries` come before its geometry; with
// `bindsMaterial` the triangle uses the material "#m" that they define.
std::string daeTriangle(const std::string& libraries = "", bool bindsMaterial = false) {
    // This attribute and the binding below belong together: the symbol "mat" on the triangles is
    // looked up in the instance's bind_material, which leads to "#m". Both are present or both are
    // left out.
    const std::string materialAttribute = bindsMaterial ? " material=\"mat\"" : "";
    const std::string instance =
        bindsMaterial ? "  <instance_geometry url=\"#g\"><bind_material><technique_common>\n"
                        "   <instance_material symbol=\"mat\" target=\"#m\"/></technique_common></bind_material>"
                        "</instance_geometry>\n"
                      : "  <instance_geometry url=\"#g\"/>\n";
    // The counts in the text depend on each other: 9 floats are 3 vertices with a stride of 3, and
    // the indices 0 1 2 address those vertices.
    return "<?xml version=\"1.0\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n" +
           libraries +
           " <library_geometries><geometry id=\"g\"><mesh>\n"
           "  <source id=\"p\"><float_array id=\"pa\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array>\n"
           "   <technique_common><accessor source=\"#pa\" count=\"3\" stride=\"3\">\n"
           "    <param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>\n"
           "   </accessor></technique_common></source>\n"
           "  <vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>\n"
           "  <triangles count=\"1\"" + materialAttribute +
           "><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles>\n"
           " </mesh></geometry></library_geometries>\n"
           " <library_visual_scenes><visual_scene id=\"s\"><node id=\"n\">\n" +
           instance +
           " </node></visual_scene></library_visual_scenes>\n"
           " <scene><instance_visual_scene url=\"#s\"/></scene>\n"
           "</COLLADA>\n";
}

// A Phong effect for the triangle: colours, a texture, shininess, transparency and
// two sides.
const char* const daePhongMaterial =
    " <library_images><image id=\"img\"><init_from>skin.png</init_from></image></library_images>\n"
    " <library_effects><effect id=\"fx\"><profile_COMMON>\n"
    "  <newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>\n"
    "  <newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>\n"
    "  <technique sid=\"t\"><phong>\n"
    "   <emission><color>0 0 0 1</color></emission><ambient><color>0.1 0.1 0.1 1</color></ambient>\n"
    "   <diffuse><texture texture=\"samp\" texcoord=\"uv\"/></diffuse>\n"
    "   <specular><color>1 1 1 1</color></specular><shininess><float>300</float></shininess>\n"
    "   <transparency><float>0.5</float></transparency>\n"
    "  </phong></technique>\n"
    "  <extra><technique profile=\"GOOGLEEARTH\"><double_sided>1</double_sided></technique></extra>\n"
    " </profile_COMMON></effect></library_effects>\n"
    " <library_materials><material id=\"m\"><instance_effect url=\"#fx\"/></material></library_materials>\n";

// The header's counts say how many lines follow: three vertices, then one face whose leading 3 is
// the length of its index list.
const char* const plyTriangle =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

const char* const stlTriangle =
    "solid tri\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
    "endloop\nendfacet\nendsolid tri\n";

// The mesh sits inside a frame whose matrix is the identity, so its vertices keep their place. In
// the face entry the 3 before the indices is the corner count.
const char* const xTriangle =
    "xof 0303txt 0032\nFrame root {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
    " Mesh tri {\n  3; 0;0;0;, 1;0;0;, 0;1;0;;\n  1; 3;0,1,2;;\n }\n}\n";

}  // namespace

// Exits with 2 for wrong arguments, 1 when a step failed and 0 when all seeds were written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Read from the source tree, so the result does not depend on the folder the program is
    // started in.
    const std::string model = readFile(std::string(TK_SOURCE_DIR) + "/data/kelbCube.dae");
    // An unreadable or empty model counts as a failure. Since each step below runs only while `ok`
    // holds, no seed is written then; a later failure leaves the earlier seeds in place.
    bool ok = !model.empty();
    ok = ok && writeSeed(folder, "kelbCube", ".dae", true, model);
    ok = ok && writeSeed(folder, "kelbCube", ".dae", false, model);
    ok = ok && writeScene(folder, "static", staticScene());
    ok = ok && writeScene(folder, "skinned", skinnedScene());
    ok = ok && writeScene(folder, "materials", materialScene());
    // Passing true makes the triangle refer to "#m", so the libraries handed over must define a
    // material with that id.
    ok = ok && writeSeed(folder, "materialTriangle", ".dae", false, daeTriangle(daePhongMaterial, true));
    ok = ok && writeSeed(folder, "triangle", ".obj", false, objTriangle);
    ok = ok && writeSeed(folder, "triangle", ".dae", false, daeTriangle());
    ok = ok && writeSeed(folder, "triangle", ".ply", false, plyTriangle);
    ok = ok && writeSeed(folder, "triangle", ".stl", true, stlTriangle);
    ok = ok && writeSeed(folder, "triangle", ".x", false, xTriangle);
    if (!ok) std::fprintf(stderr, "could not write the seeds into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
