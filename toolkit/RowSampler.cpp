#include "toolkit/RowSampler.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MEAN_VECTOR_SAMPLES 1
#endif

namespace {

// The opaque 0xAARRGGBB colour of the R, G, B bytes at `pixel`, read with one
// load of four bytes (the fourth belongs to the next pixel or the row's end).
QRgb OpaqueRgb(const uchar* pixel) {
    std::uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        return 0xff000000u | (__builtin_bswap32(word) >> 8);
    } else {
        return 0xff000000u | (word >> 8);
    }
}

void SampleWords(const uchar* source, const int* columnBytes, QRgb* target, int count) {
    for (int x = 0; x < count; ++x) {
        target[x] = OpaqueRgb(source + columnBytes[x]);
    }
}

#ifdef MEAN_VECTOR_SAMPLES
__attribute__((target("avx2"))) void GatherWords(const uchar* source, const int* columnBytes,
                                                 QRgb* target, int count) {
    // Bytes R, G, B, next of each word to B, G, R, 0xff.
    const __m256i toArgb = _mm256_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1,
                                            2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i offsets =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columnBytes + x));
        // Gathered over a fresh register, not over the last result (which the
        // compiler would pick, all lanes being loaded): no wait on the previous eight.
        __m256i words = _mm256_setzero_si256();
        asm volatile("" : "+x"(words));
        words = _mm256_mask_i32gather_epi32(words, reinterpret_cast<const int*>(source), offsets,
                                            _mm256_set1_epi32(-1), 1);
        const __m256i pixels = _mm256_or_si256(_mm256_shuffle_epi8(words, toArgb), opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), pixels);
    }
    SampleWords(source, columnBytes + x, target + x, count - x);
}

bool GathersWords() {
    static const bool gathers = __builtin_cpu_supports("avx2");
    return gathers;
}

bool PermutesBytes() {
    static const bool permutes = __builtin_cpu_supports("avx512f") &&
                                 __builtin_cpu_supports("avx512bw") &&
                                 __builtin_cpu_supports("avx512vbmi");
    return permutes;
}

// Sixteen samples from two loads of 64 bytes: one byte permutation puts each
// sample's B, G, R in place.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
PermuteGroups(const uchar* row, const RowSampler::PermuteGroup* groups, int groupCount,
              QRgb* target) {
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xff000000u));
    for (int g = 0; g < groupCount; ++g) {
        const RowSampler::PermuteGroup& group = groups[g];
        const uchar* bytes = row + group.first;
        const __m512i low = _mm512_maskz_loadu_epi8(group.lowBytes, bytes);
        const __m512i high = _mm512_maskz_loadu_epi8(group.highBytes, bytes + 64);
        const __m512i control = _mm512_load_si512(group.control);
        const __m512i pixels =
            _mm512_or_si512(_mm512_permutex2var_epi8(low, control, high), opaque);
        _mm512_mask_storeu_epi32(target + g * RowSampler::GroupColumns, group.columns, pixels);
    }
}
#endif

std::uint64_t LowBits(qsizetype count) {
    return count >= 64 ? ~std::uint64_t{0} : count <= 0 ? 0 : (std::uint64_t{1} << count) - 1;
}

} // namespace

RowSampler::RowSampler(const int* columnBytes, int count, qsizetype rowBytes)
    : columnBytes_(columnBytes), count_(std::clamp(count, 0, MaxColumns)) {
    wordColumns_ = count_;
    while (wordColumns_ > 0 && columnBytes_[wordColumns_ - 1] + 4 > rowBytes) {
        --wordColumns_;
    }
#ifdef MEAN_VECTOR_SAMPLES
    if (PermutesBytes() && FitsPermuteGroups()) {
        PlanPermuteGroups(rowBytes);
    }
#endif
}

bool RowSampler::FitsPermuteGroups() const {
    for (int x = 0; x < count_; x += GroupColumns) {
        const int last = std::min(count_, x + GroupColumns) - 1;
        if (columnBytes_[last] + 3 - columnBytes_[x] > GroupBytes) {
            return false;
        }
    }
    return true;
}

// The loads stop at the row's end (masked loads never touch the bytes left
// out), so the last row is read no further than the bitmap goes.
void RowSampler::PlanPermuteGroups(qsizetype rowBytes) {
    groupCount_ = (count_ + GroupColumns - 1) / GroupColumns;
    for (int g = 0; g < groupCount_; ++g) {
        PermuteGroup& group = groups_[g];
        const int begin = g * GroupColumns;
        const int columns = std::min(GroupColumns, count_ - begin);
        group.first = columnBytes_[begin];
        const qsizetype inRow = rowBytes - group.first;
        group.lowBytes = LowBits(inRow);
        group.highBytes = LowBits(inRow - 64);
        group.columns = static_cast<std::uint16_t>(LowBits(columns));
        std::fill(std::begin(group.control), std::end(group.control), std::uint8_t{0});
        for (int c = 0; c < columns; ++c) {
            const int offset = columnBytes_[begin + c] - group.first;
            group.control[4 * c + 0] = static_cast<std::uint8_t>(offset + 2);
            group.control[4 * c + 1] = static_cast<std::uint8_t>(offset + 1);
            group.control[4 * c + 2] = static_cast<std::uint8_t>(offset);
        }
    }
}

void RowSampler::Sample(const uchar* row, QRgb* target) const {
#ifdef MEAN_VECTOR_SAMPLES
    if (groupCount_ > 0) {
        PermuteGroups(row, groups_, groupCount_, target);
        return;
    }
    if (GathersWords()) {
        GatherWords(row, columnBytes_, target, wordColumns_);
    } else {
        SampleWords(row, columnBytes_, target, wordColumns_);
    }
#else
    SampleWords(row, columnBytes_, target, wordColumns_);
#endif
    for (int x = wordColumns_; x < count_; ++x) {
        const uchar* pixel = row + columnBytes_[x];
        target[x] = qRgb(pixel[0], pixel[1], pixel[2]);
    }
}
