#pragma once

#include <QImage>
#include <cstdint>

// Takes the samples of one strip of output columns from the rows of a 24-bit
// bitmap into 32-bit opaque pixels. Where in a row each column's sample lies
// is worked out once per strip; a row then costs only its loads and stores.
// The fastest way the processor offers is picked once per strip: a byte
// permutation of two loads for sixteen columns whose samples lie close
// together, gathering loads for eight columns, or one load per column.
class RowSampler {
public:
    static constexpr int MaxColumns = 512;

    // `columnBytes` holds `count` (at most MaxColumns) byte offsets of samples
    // within a row of `rowBytes` bytes; it is read, not copied, so it must
    // outlive the sampler.
    RowSampler(const int* columnBytes, int count, qsizetype rowBytes);

    // Writes the strip's samples of `row` to `target`.
    void Sample(const uchar* row, QRgb* target) const;

    static constexpr int GroupColumns = 16;
    static constexpr int GroupBytes = 128;

    // Sixteen columns whose samples lie within 128 bytes of the row.
    struct alignas(64) PermuteGroup {
        // For each column, the offsets of its B, G, R bytes and a spare in the 128 bytes.
        std::uint8_t control[64];
        std::uint64_t lowBytes;  // which of the first 64 bytes lie inside the row
        std::uint64_t highBytes; // the same for the next 64
        int first;               // the row offset of the 128 bytes
        std::uint16_t columns;   // which of the sixteen columns exist
    };

private:
    bool FitsPermuteGroups() const;
    void PlanPermuteGroups(qsizetype rowBytes);

    const int* columnBytes_;
    int count_;
    // The leading columns whose sample can be read as one word within the row.
    int wordColumns_;
    int groupCount_ = 0;
    PermuteGroup groups_[MaxColumns / GroupColumns];
};
