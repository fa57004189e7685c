// The material readers on materials built in memory, past Assimp's validation.
#include <string>

#include <assimp/material.h>
#include <gtest/gtest.h>

#include "tkTestScene.h"
#include "tkxAssimpMaterialReading.h"

namespace {
struct PathCase {
    const char* what;
    aiPropertyTypeInfo type;
    // Holds the length prefix and its zero bytes, so its extent is size(), not the first NUL.
    std::string bytes;
    tkxTexturePath expected;
};

TEST(MaterialReading, TexturePathOnlyFromAWellFormedStoredString) {
    std::string noNul = tkTestStoredString("skin.bmp");
    // For "skin.bmp" the layout is 4 length bytes, 8 characters and a NUL, 13 in all; only the
    // last changes, so length and size still agree and the terminator alone decides.
    noNul.back() = 'X';
    const PathCase cases[] = {
        {"well formed", aiPTI_String, tkTestStoredString("skin.bmp"), tkxTexturePath::found},
        {"no NUL at the end", aiPTI_String, noNul, tkxTexturePath::malformed},
        {"a string's bytes as a buffer", aiPTI_Buffer, tkTestStoredString("skin.bmp"), tkxTexturePath::malformed},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        aiMaterial material;
        // The type tag is stored as given, which lets the last row put valid string bytes under a
        // non-string type.
        material.AddBinaryProperty(c.bytes.data(), static_cast<unsigned>(c.bytes.size()), _AI_MATKEY_TEXTURE_BASE,
                                   aiTextureType_DIFFUSE, 0, c.type);
        aiString path;
        EXPECT_EQ(tkxReadMaterialTexturePath(&material, aiTextureType_DIFFUSE, 0, path), c.expected);
    }
}
}  // namespace
