/*
 * Collects a mesh on the CPU as separate arrays plus a primitive mode and a name. The add methods
 * append without comparing array lengths or checking that an index names an existing vertex, so
 * the caller keeps them in step. tkVboMesh derives from this class and reads the arrays through
 * the getters when it uploads.
 */
#pragma once
#include <string>
#include <vector>

#include "tkColor.h"
#include "tkConstants.h"
#include "tkVec2f.h"
#include "tkVec3f.h"

using tkIndexType = unsigned int;  // 32-bit indices

// A CPU-side mesh value; copies are independent.
class tkMesh {
public:
    void setMode(tkPrimitiveMode mode) { mode_ = mode; }
    tkPrimitiveMode getMode() const { return mode_; }

    void addVertex(const tkVec3f& v) { vertices_.push_back(v); }
    void addNormal(const tkVec3f& n) { normals_.push_back(n); }
    void addTexCoord(const tkVec2f& t) { texCoords_.push_back(t); }
    void addColor(const tkFloatColor& c) { colors_.push_back(c); }
    void addIndex(tkIndexType i) { indices_.push_back(i); }
    void addVertices(const std::vector<tkVec3f>& vs) { vertices_.insert(vertices_.end(), vs.begin(), vs.end()); }
    void addNormals(const std::vector<tkVec3f>& ns) { normals_.insert(normals_.end(), ns.begin(), ns.end()); }
    // Empties the positions alone; normals, colours, texture coordinates and indices keep their
    // elements.
    void clearVertices() { vertices_.clear(); }
    void clearNormals() { normals_.clear(); }

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // The getters return references to the live arrays, so a later add may reallocate and
    // invalidate element pointers taken from them.
    const std::vector<tkVec3f>& getVertices() const { return vertices_; }
    const std::vector<tkVec3f>& getNormals() const { return normals_; }
    const std::vector<tkVec2f>& getTexCoords() const { return texCoords_; }
    const std::vector<tkFloatColor>& getColors() const { return colors_; }
    const std::vector<tkIndexType>& getIndices() const { return indices_; }

    // Element order and the name count too: a triangle indexed 0, 1, 2 differs from one indexed 1,
    // 2, 0.
    bool operator==(const tkMesh& o) const {
        return mode_ == o.mode_ && vertices_ == o.vertices_ && normals_ == o.normals_ &&
               texCoords_ == o.texCoords_ && colors_ == o.colors_ && indices_ == o.indices_ &&
               name_ == o.name_;
    }
    bool operator!=(const tkMesh& o) const { return !(*this == o); }

private:
    tkPrimitiveMode mode_ = TK_PRIMITIVE_TRIANGLES;
    std::vector<tkVec3f> vertices_;
    std::vector<tkVec3f> normals_;
    std::vector<tkVec2f> texCoords_;
    std::vector<tkFloatColor> colors_;
    std::vector<tkIndexType> indices_;
    std::string name_;
};
