// Draws the whole model: saves every piece of state it touches, places the model on
// top of the caller's matrix, uploads the skinned arrays that changed, draws each
// record with its own texture, material, culling and blend mode (under each node
// that holds it, unless skinning placed it), then restores.
#include "tkGraphics.h"
#include "tkxAssimpModelLoader.h"

// The twenty server attribute groups, current values through scissor; the
// multisample group is left out on purpose.
static const GLbitfield drawAttribMask = 0x000FFFFF;

void tkxAssimpModelLoader::draw(tkPolyRenderMode mode) {
    if (scene == nullptr) {
        return;
    }

    tkPushStyle();
    glPushAttrib(drawAttribMask);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glPolygonMode(GL_FRONT_AND_BACK, tkGetGLPolyMode(mode));
    // Scaling and skinning leave normals off unit length; GL fixes them up.
    glEnable(GL_NORMALIZE);

    // Net transform T(p) * Z * T(-cx, -cy, cz) * S(s) * rotations * S(k): the centre
    // is moved before the scale acts, so it is not scaled.
    tkPushMatrix();
    tkTranslate(position);
    tkRotate(180, 0, 0, 1);
    tkTranslate(-sceneCenter.x, -sceneCenter.y, sceneCenter.z);
    if (useNormalizedScale) {
        const float s = static_cast<float>(normalizedScale);
        tkScale(s, s, s);
    }
    for (size_t i = 0; i < rotationAngles.size(); i++) {
        tkRotate(rotationAngles[i], rotationAxes[i].x, rotationAxes[i].y, rotationAxes[i].z);
    }
    tkScale(scale.x, scale.y, scale.z);

    // Skinning runs only where there is an animation to evaluate (at load, then at
    // every new time), so only then do the records of meshes with bones hold it.
    const bool sceneSkinned = getAnimationCount() != 0;
    if (sceneSkinned) {
        updateGLResources();
    }

    // Node transforms as they stand now: an animation channel moves rigid meshes too.
    nodeTransforms.update();

    for (unsigned int i = 0; i < meshes.size(); ++i) {
        tkxAssimpMeshHelper& record = meshes[i];
        if (useTextures && record.texture.isAllocated()) {
            record.texture.bind();
        }
        if (useMaterials) {
            record.material.begin();
        }
        // Culling goes on for a two-sided material and off for a one-sided one.
        if (record.twoSided) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        tkEnableBlendMode(record.blendMode);
        drawRecord(record, i, sceneSkinned);
        if (useTextures && record.texture.bAllocated()) {
            record.texture.unbind();
        }
        if (useMaterials) {
            record.material.end();
        }
    }

    tkPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    tkPopStyle();
}

// A mesh is drawn once under each node that holds it. Skinned positions already
// stand in scene space (the bones' node chains placed them), so a skinned mesh is
// drawn once, as is a mesh that no node holds. A mesh with bones in a scene that is
// never skinned keeps its own coordinates and is placed by its nodes like the rest.
void tkxAssimpModelLoader::drawRecord(const tkxAssimpMeshHelper& record, unsigned int mesh,
                                      bool sceneSkinned) {
    const int count = static_cast<int>(record.indices.size());
    const bool drawnSkinned = sceneSkinned && record.mesh->HasBones();
    const unsigned int holders = drawnSkinned ? 0 : nodeTransforms.holderCount(mesh);
    if (holders == 0) {
        record.vbo.drawElements(GL_TRIANGLES, count);
        return;
    }
    for (unsigned int k = 0; k < holders; ++k) {
        tkPushMatrix();
        // Assimp's matrices are row-major for column vectors; GL wants them by column.
        glMultTransposeMatrixf(&nodeTransforms.holderTransform(mesh, k).a1);
        record.vbo.drawElements(GL_TRIANGLES, count);
        tkPopMatrix();
    }
}

void tkxAssimpModelLoader::drawFaces() {
    glLoadName(33);
    glPushName(33);
    draw(TK_MESH_FILL);
    glPopName();
}
