#include "tkxAssimpMaterialReading.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const aiMaterialProperty* findProperty(const aiMaterial* material, const char* key, unsigned int type,
                                       unsigned int index) {
    const aiMaterialProperty* property = nullptr;
    if (aiGetMaterialProperty(material, key, type, index, &property) != AI_SUCCESS) return nullptr;
    if (property == nullptr || property->mData == nullptr || property->mDataLength == 0) return nullptr;
    return property;
}

// A string property as Assimp stores one: a 32-bit length, that many bytes, a NUL,
// and nothing else. Anything else is not a string its queries can read safely.
bool readStoredString(const aiMaterialProperty* property, const char*& text, uint32_t& length) {
    if (property->mType != aiPTI_String || property->mDataLength < 5) return false;
    uint32_t stored = 0;
    std::memcpy(&stored, property->mData, sizeof stored);
    if (uint64_t{stored} + 5 != property->mDataLength) return false;
    if (property->mData[property->mDataLength - 1] != '\0') return false;
    text = property->mData + 4;
    length = stored;
    return true;
}

size_t countDigits(const char* text, size_t at, size_t length) {
    size_t count = 0;
    while (at + count < length && text[at + count] >= '0' && text[at + count] <= '9') ++count;
    return count;
}

size_t countSign(const char* text, size_t at, size_t length) {
    return at < length && (text[at] == '+' || text[at] == '-') ? 1 : 0;
}

// [+-]digits[.digits][(e|E)[+-]digits], the whole text: one plain number, with no
// hexadecimal, infinity or NaN form for the parse to take.
bool isPlainDecimal(const char* text, size_t length) {
    size_t at = countSign(text, 0, length);
    const size_t whole = countDigits(text, at, length);
    if (whole == 0) return false;
    at += whole;
    if (at < length && text[at] == '.') at += 1 + countDigits(text, at + 1, length);
    if (at < length && (text[at] == 'e' || text[at] == 'E')) {
        at += 1 + countSign(text, at + 1, length);
        const size_t exponent = countDigits(text, at, length);
        if (exponent == 0) return false;
        at += exponent;
    }
    return at == length;
}

// [+-] and at most nine digits, the whole text: always within an int.
bool isPlainInteger(const char* text, size_t length) {
    const size_t at = countSign(text, 0, length);
    const size_t digits = countDigits(text, at, length);
    return digits >= 1 && digits <= 9 && at + digits == length;
}

bool holdsOneNumberText(const aiMaterialProperty* property, bool (*isPlainNumber)(const char*, size_t)) {
    const char* text = nullptr;
    uint32_t length = 0;
    return readStoredString(property, text, length) && isPlainNumber(text, length);
}

// The whole text as one float, correctly rounded and in the C locale whatever the
// program's own: Assimp's parse of long digit runs and exponents overflows silently.
// A value beyond float's range is no number this reader can give.
bool parseOneDecimal(const aiMaterialProperty* property, float& out) {
    const char* text = nullptr;
    uint32_t length = 0;
    if (!readStoredString(property, text, length) || !isPlainDecimal(text, length)) return false;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char* end = nullptr;
    const float value = strtof_l(text, &end, cLocale);
    if (end != text + length || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Whole elements of a float query's number types; a double counts 8 bytes.
unsigned int floatElements(const aiMaterialProperty* property) {
    switch (property->mType) {
        case aiPTI_Float:
        case aiPTI_Integer:
        case aiPTI_Buffer:
            return property->mDataLength / 4;
        case aiPTI_Double:
            return property->mDataLength / 8;
        default:
            return 0;
    }
}

// The first element of a number-typed property, through Assimp's float query bounded
// to one element.
bool readFirstFloatElement(const aiMaterial* material, const char* key, unsigned int type, unsigned int index,
                           const aiMaterialProperty* property, float& out) {
    if (floatElements(property) == 0) return false;
    ai_real value = 0;
    unsigned int count = 1;
    if (aiGetMaterialFloatArray(material, key, type, index, &value, &count) != AI_SUCCESS || count != 1)
        return false;
    out = static_cast<float>(value);
    return true;
}

// The integer query reads whole 32-bit values (or a lone byte, Assimp's boolean
// form); it reads a double as if it were a string, so a double is not readable here.
// Floats take their own path: Assimp's conversion of them is a plain cast.
bool canReadOneInteger(const aiMaterialProperty* property) {
    switch (property->mType) {
        case aiPTI_Integer:
        case aiPTI_Buffer:
            return property->mDataLength >= 4 || property->mDataLength == 1;
        default:
            return holdsOneNumberText(property, isPlainInteger);
    }
}

// Truncated toward zero, as a cast does, but only where the cast is defined.
bool floatToInteger(float value, int& out) {
    if (!std::isfinite(value) || value < -2147483648.0f || value >= 2147483648.0f) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

bool tkxReadMaterialFloat(const aiMaterial* material, const char* key, unsigned int type,
                          unsigned int index, float& out) {
    const aiMaterialProperty* property = findProperty(material, key, type, index);
    if (property == nullptr) return false;
    if (property->mType == aiPTI_String) return parseOneDecimal(property, out);
    return readFirstFloatElement(material, key, type, index, property, out);
}

bool tkxReadMaterialInteger(const aiMaterial* material, const char* key, unsigned int type,
                            unsigned int index, int& out) {
    const aiMaterialProperty* property = findProperty(material, key, type, index);
    if (property == nullptr) return false;
    if (property->mType == aiPTI_Float) {
        float value = 0;
        return readFirstFloatElement(material, key, type, index, property, value) && floatToInteger(value, out);
    }
    if (!canReadOneInteger(property)) return false;
    int value = 0;
    unsigned int count = 1;
    if (aiGetMaterialIntegerArray(material, key, type, index, &value, &count) != AI_SUCCESS || count != 1)
        return false;
    out = value;
    return true;
}

bool tkxReadMaterialColor(const aiMaterial* material, const char* key, unsigned int type,
                          unsigned int index, aiColor4D& out) {
    // aiGetMaterialColor reads at most four floats and leaves what the file lacks as
    // the caller's zeros: only three or more make a colour. No string parses as more
    // than one number without Assimp's parser throwing.
    const aiMaterialProperty* property = findProperty(material, key, type, index);
    if (property == nullptr || floatElements(property) < 3) return false;
    aiColor4D value;
    if (aiGetMaterialColor(material, key, type, index, &value) != AI_SUCCESS) return false;
    out = value;
    return true;
}

tkxTexturePath tkxReadMaterialTexturePath(const aiMaterial* material, aiTextureType type,
                                          unsigned int index, aiString& path) {
    const aiMaterialProperty* property = findProperty(material, _AI_MATKEY_TEXTURE_BASE, type, index);
    if (property == nullptr) return tkxTexturePath::absent;
    const char* text = nullptr;
    uint32_t length = 0;
    // The copy takes the stored length and its NUL: both must fit the aiString.
    if (!readStoredString(property, text, length) || length >= MAXLEN) return tkxTexturePath::malformed;
    // The path alone: aiGetMaterialTexture would also read the texture's mapping
    // value with no bound on how many elements it copies.
    if (aiGetMaterialString(material, _AI_MATKEY_TEXTURE_BASE, type, index, &path) != AI_SUCCESS)
        return tkxTexturePath::malformed;
    return tkxTexturePath::found;
}
