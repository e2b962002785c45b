// Builds design files byte by byte for the tests, independently of the
// writer, so the tests check the file layout itself.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct DesignBytes {
    std::vector<unsigned char> bytes;

    DesignBytes& I32(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * k)));
        return *this;
    }
    DesignBytes& F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return I32(static_cast<int32_t>(bits));
    }
    DesignBytes& U8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    // `text` in a field of `size` bytes, padded with zero bytes.
    DesignBytes& Text(const std::string& text, size_t size)
    {
        for (size_t k = 0; k < size; ++k)
            bytes.push_back(k < text.size() ? static_cast<unsigned char>(text[k]) : 0);
        return *this;
    }
    DesignBytes& Zeros(size_t n) { return Text(std::string(), n); }

    // Header, version, reserved, name, designer, width, length, grid: the
    // part every version shares.
    DesignBytes& Start(int32_t version, const std::string& name, const std::string& designer, int32_t width,
                       int32_t length, int32_t grid)
    {
        return Text("Velmora Project File Format", 50)
            .I32(version)
            .I32(0)
            .Text(name, 200)
            .Text(designer, 200)
            .I32(width)
            .I32(length)
            .I32(grid);
    }

    // A 220-byte segment record.
    DesignBytes& Segment(uint8_t selected, int32_t slot, int32_t fromItem, int32_t fromAnchor, int32_t fromPoint,
                         float fromX, float fromY, int32_t toItem, int32_t toAnchor, int32_t toPoint, float toX,
                         float toY, const std::vector<float>& bendXY)
    {
        U8(selected).Zeros(3).I32(slot).I32(fromItem).I32(fromAnchor).I32(fromPoint).F32(fromX).F32(fromY);
        I32(toItem).I32(toAnchor).I32(toPoint).F32(toX).F32(toY);
        I32(static_cast<int32_t>(bendXY.size() / 2));
        for (size_t k = 0; k < 40; ++k)
            F32(k < bendXY.size() ? bendXY[k] : 0.0f);
        return Zeros(8);
    }

    // A 60-byte font record.
    DesignBytes& Font(int32_t height, int32_t weight, uint8_t italic, const std::string& face)
    {
        I32(height).I32(0).I32(0).I32(0).I32(weight);
        U8(italic).U8(0).U8(0).U8(0).U8(4).U8(2).U8(2).U8(34);
        return Text(face, 32);
    }

    size_t size() const { return bytes.size(); }
};

inline int32_t I32At(const std::vector<unsigned char>& b, size_t at)
{
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(b.at(at + k)) << (8 * k);
    int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

inline float F32At(const std::vector<unsigned char>& b, size_t at)
{
    const int32_t bits = I32At(b, at);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}
