// The fuzzer's input read as a stream of little-endian values. Past the end every value
// reads as zero, so any input, however short or cut off, is a whole sequence of steps.
#pragma once
#include <cstddef>
#include <cstdint>

class ByteReader {
   public:
    ByteReader(const std::uint8_t* data, std::size_t size) : bytes(data), byteCount(size) {}

    bool AtEnd() const { return offset >= byteCount; }

    std::uint8_t Take8() { return offset < byteCount ? bytes[offset++] : 0; }

    std::uint32_t Take32() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<std::uint32_t>(Take8()) << shift;
        }
        return value;
    }

   private:
    const std::uint8_t* bytes;
    std::size_t byteCount;
    std::size_t offset = 0;
};
