// Writes the cube's texture: a 64 by 64 RGB PNG in four coloured quadrants (red top
// left, green top right, blue bottom left, yellow bottom right) inside a dark frame,
// so that a mirrored or rotated face is plain to see. Needs only a C++ compiler: the
// image data goes into stored (uncompressed) deflate blocks, so no zlib is required.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kSide = 64;
const int kFrame = 2;

struct Rgb {
    uint8_t r, g, b;
};

Rgb pixelAt(int x, int y) {
    bool inFrame = x < kFrame || y < kFrame || x >= kSide - kFrame || y >= kSide - kFrame;
    if (inFrame) return {20, 20, 20};
    bool left = x < kSide / 2;
    bool top = y < kSide / 2;
    if (top && left) return {220, 40, 40};
    if (top) return {40, 200, 60};
    if (left) return {40, 80, 230};
    return {240, 220, 40};
}

uint32_t crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::vector<uint8_t>& bytes) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void putBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void putChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian32(file, uint32_t(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    putBigEndian32(file, crc32(typed));  // the CRC covers the type and the data
}

// A zlib stream of stored blocks (at most 65535 bytes each).
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t len = raw.size() - pos;
        if (len > 65535) len = 65535;
        bool last = pos + len == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(uint8_t(len));
        out.push_back(uint8_t(len >> 8));
        out.push_back(uint8_t(~len));
        out.push_back(uint8_t(~len >> 8));
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + len);
        pos += len;
    } while (pos < raw.size());
    putBigEndian32(out, adler32(raw));
    return out;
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

    std::vector<uint8_t> header;
    putBigEndian32(header, kSide);
    putBigEndian32(header, kSide);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", zlibStored(raw));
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
