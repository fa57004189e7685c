#pragma once
#include <vector>

#include <assimp/scene.h>

// The tight skinning kernel the loader's animation step is measured against. Each
// vertex's (bone, weight) pairs are gathered once, in bone order; a run computes each
// bone's matrix once from the hierarchy as it stands and then walks the vertices,
// summing the weighted transformed positions and normals. The sums are the loader's
// float operations in the loader's order, so the results match it bit for bit.
class ReferenceSkinning {
public:
    explicit ReferenceSkinning(const aiScene* scene);

    void run();

    // Per scene mesh; empty for a mesh without bones (normals: also without normals).
    const std::vector<aiVector3D>& positions(unsigned mesh) const { return meshes_[mesh].positions; }
    const std::vector<aiVector3D>& normals(unsigned mesh) const { return meshes_[mesh].normals; }
    size_t weightCount() const;

private:
    struct Influence {
        unsigned bone;
        float weight;
    };
    struct MeshSkin {
        const aiMesh* mesh = nullptr;
        std::vector<const aiNode*> boneNodes;  // null when no node has the bone's name
        std::vector<aiMatrix4x4> boneMatrices;
        std::vector<unsigned> firstInfluence;  // vertex v owns [first[v], first[v + 1])
        std::vector<Influence> influences;
        std::vector<aiVector3D> positions;
        std::vector<aiVector3D> normals;
    };

    void computeBoneMatrices(MeshSkin& skin) const;
    static void skinVertices(MeshSkin& skin);

    std::vector<MeshSkin> meshes_;
};
