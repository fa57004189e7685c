#pragma once
// Reads a material's values out of a model file without trusting the file. Assimp's
// material queries copy as many elements as the file stores, parse strings with a
// parser that throws, and copy strings into a fixed buffer by their stored length;
// a file that passes Assimp's validation can still hold any of these. Each reader
// checks the stored property first and asks Assimp only for what fits its output.
#include <assimp/material.h>

// One number, read only when the property holds at least one whole element of a
// number type, or is a string holding exactly one plain number ("32", "-1.5e2").
// False, with `out` unchanged, otherwise.
// A float's string is parsed whole, correctly rounded; one beyond float's range is
// absent.
bool tkxReadMaterialFloat(const aiMaterial* material, const char* key, unsigned int type,
                          unsigned int index, float& out);
// An integer's string has a sign and at most nine digits. A float is truncated toward
// zero, and is absent when not finite or outside int's range.
bool tkxReadMaterialInteger(const aiMaterial* material, const char* key, unsigned int type,
                            unsigned int index, int& out);

// A colour of a number type with at least three components: three give alpha 1,
// four or more the first four. Fewer, or a string, is absent.
bool tkxReadMaterialColor(const aiMaterial* material, const char* key, unsigned int type,
                          unsigned int index, aiColor4D& out);

enum class tkxTexturePath {
    absent,     // the material names no such texture
    malformed,  // a property is there, but no usable path: not a string, or a stored
                // length that disagrees with its data or does not fit an aiString
    found,
};

// The path of the material's texture of `type` at `index`, copied into `path` only
// when found.
tkxTexturePath tkxReadMaterialTexturePath(const aiMaterial* material, aiTextureType type,
                                          unsigned int index, aiString& path);
