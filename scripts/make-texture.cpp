// Writes the cube's texture: a 512 by 512 RGB PNG in four coloured quadrants (red top
// left, green top right, blue bottom left, yellow bottom right) inside a light frame,
// so that a mirrored or rotated face is plain to see and the cube's edges stand out
// from the viewer's dark background under any lighting. Each quadrant is a checker of
// 32-texel squares in two shades of its colour, whose edges show whether the image is
// drawn sharp. A face is drawn about 500 pixels wide, so 512 texels give about one
// texel per pixel. zlib compresses the pixel rows and gives the chunks' CRC.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const int kSide = 512;
const int kFrame = 8;
const int kSquare = 32;

struct Rgb {
    uint8_t r, g, b;
};

Rgb quadrantColour(int x, int y) {
    const bool left = x < kSide / 2;
    const bool top = y < kSide / 2;
    if (top && left) return {220, 40, 40};
    if (top) return {40, 200, 60};
    if (left) return {40, 80, 230};
    return {240, 220, 40};
}

Rgb pixelAt(int x, int y) {
    const bool inFrame = x < kFrame || y < kFrame || x >= kSide - kFrame || y >= kSide - kFrame;
    if (inFrame) return {235, 235, 235};
    const Rgb colour = quadrantColour(x, y);
    const bool darkSquare = (x / kSquare + y / kSquare) % 2 == 1;
    if (!darkSquare) return colour;
    return {uint8_t(colour.r * 2 / 3), uint8_t(colour.g * 2 / 3), uint8_t(colour.b * 2 / 3)};
}

void putBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void putChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian32(file, uint32_t(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    putBigEndian32(file, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));  // over type and data
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.png\n", argv[0]);
        return 2;
    }

    std::vector<uint8_t> raw;  // each row: filter type 0, then RGB triples, top row first
    for (int y = 0; y < kSide; ++y) {
        raw.push_back(0);
        for (int x = 0; x < kSide; ++x) {
            Rgb p = pixelAt(x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b});
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        std::fprintf(stderr, "%s: compression failed\n", argv[0]);
        return 1;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    putBigEndian32(header, kSide);
    putBigEndian32(header, kSide);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    written = std::fclose(out) == 0 && written;
    return written ? 0 : 1;
}
