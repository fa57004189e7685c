#pragma once
#include "tkMesh.h"
#include "tkVbo.h"

// A mesh paired with a vertex buffer, which is made only when the mesh is first drawn.
class tkVboMesh : public tkMesh {
public:
    tkVboMesh() = default;
    explicit tkVboMesh(const tkMesh& mesh) : tkMesh(mesh) {}

    void draw();
    const tkVbo& getVbo() const { return vbo_; }

private:
    tkVbo vbo_;
    bool uploaded_ = false;
};
