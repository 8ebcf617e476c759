#include "engine/platform/sdl/Magnifier.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

constexpr std::ptrdiff_t kBytes = 4;  // per pixel
constexpr int kOne = 128;             // a whole pixel's weight
constexpr int kGroup = 8;             // pixels in an AVX2 register

inline std::uint8_t blend(unsigned a, unsigned b, unsigned weight) {
    return static_cast<std::uint8_t>(((kOne - weight) * a + weight * b + kOne / 2) >> 7);
}

// Blocks of a fixed length let the compiler use whatever vector unit it
// builds for.
void downPlain(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, unsigned weight,
               std::uint8_t* __restrict out, int bytes) {
    constexpr int kBlock = 16;
    int i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
        for (int k = 0; k < kBlock; ++k)
            out[i + k] = blend(a[i + k], b[i + k], weight);
    }
    for (; i < bytes; ++i)
        out[i] = blend(a[i], b[i], weight);
}

#if defined(__x86_64__)
// maddubs multiplies unsigned bytes by signed ones: the weights (0..128) are
// the unsigned side and the pixels, less 128, the signed one; adding back
// 128 * 128 (and half a step to round) gives the plain blend.
constexpr short kUnbias = kOne * 128 + kOne / 2;

__attribute__((target("avx2"))) inline __m256i load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline __m256i blendPairs(__m256i weights, __m256i pairs) {
    const __m256i sums = _mm256_maddubs_epi16(weights, pairs);
    return _mm256_srli_epi16(_mm256_add_epi16(sums, _mm256_set1_epi16(kUnbias)), 7);
}

__attribute__((target("avx2"))) void downAvx2(const std::uint8_t* a, const std::uint8_t* b,
                                              int weight, std::uint8_t* out, int bytes) {
    const __m256i weights = _mm256_set1_epi16(static_cast<short>((weight << 8) | (kOne - weight)));
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
    int i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i va = _mm256_xor_si256(load(a + i), bias);
        const __m256i vb = _mm256_xor_si256(load(b + i), bias);
        const __m256i lo = blendPairs(weights, _mm256_unpacklo_epi8(va, vb));
        const __m256i hi = blendPairs(weights, _mm256_unpackhi_epi8(va, vb));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    downPlain(a + i, b + i, static_cast<unsigned>(weight), out + i, bytes - i);
}

bool cpuHasAvx2() {
    return __builtin_cpu_supports("avx2") != 0;
}
#else
bool cpuHasAvx2() {
    return false;
}
#endif

}  // namespace

Magnifier::Magnifier(bool vectorUnits) : avx2_(vectorUnits && cpuHasAvx2()) {}

void Magnifier::mapTaps(int from, int to, std::vector<Tap>& taps) {
    taps.resize(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        // The output pixel's centre in source pixels, in 128ths, less half a
        // pixel: where the source pixel centres are whole numbers.
        const long long at = ((2LL * i + 1) * from * kOne - 1LL * kOne * to) / (2LL * to);
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = std::min(static_cast<int>(std::max(at, 0LL) / kOne), from - 1);
        tap.weight = at < 0 || tap.first == from - 1 ? 0 : static_cast<int>(at % kOne);
        tap.second = std::min(tap.first + 1, from - 1);
    }
}

void Magnifier::prepare(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    if (srcWidth == srcWidth_ && srcHeight == srcHeight_ && dstWidth == dstWidth_ &&
        dstHeight == dstHeight_) {
        return;
    }
    srcWidth_ = srcWidth;
    srcHeight_ = srcHeight;
    dstWidth_ = dstWidth;
    dstHeight_ = dstHeight;
    mapTaps(srcWidth, dstWidth, columns_);
    mapTaps(srcHeight, dstHeight, rows_);
    groups_.assign(static_cast<std::size_t>(dstWidth / kGroup), Group{});
    for (std::size_t g = 0; g < groups_.size() && srcWidth >= kGroup; ++g) {
        Group& group = groups_[g];
        const Tap* taps = &columns_[g * kGroup];
        const int base = std::min(taps[0].first, srcWidth - kGroup);
        if (taps[kGroup - 1].second - base >= kGroup)
            continue;  // reduced too far for one load
        group.base = base;
        for (int k = 0; k < kGroup; ++k) {
            group.firsts[k] = static_cast<std::uint32_t>(taps[k].first - base);
            group.seconds[k] = static_cast<std::uint32_t>(taps[k].second - base);
            // Unpacking interleaves pixels 0, 1, 4, 5 (low) and 2, 3, 6, 7
            // (high), each channel as first then second.
            const int half = (k / 2) % 2;
            const int slot = (k / 4) * 2 + k % 2;
            for (int c = 0; c < kBytes; ++c) {
                std::uint8_t* w = &group.weights[half][slot * 8 + c * 2];
                w[0] = static_cast<std::uint8_t>(kOne - taps[k].weight);
                w[1] = static_cast<std::uint8_t>(taps[k].weight);
            }
        }
    }
    for (auto& row : filtered_)
        row.assign(static_cast<std::size_t>(dstWidth) * kBytes, 0);
}

void Magnifier::acrossPlain(const std::uint8_t* row, std::uint8_t* out, int from, int to) const {
    for (int x = from; x < to; ++x) {
        const Tap& tap = columns_[static_cast<std::size_t>(x)];
        const std::uint8_t* a = row + tap.first * kBytes;
        const std::uint8_t* b = row + tap.second * kBytes;
        for (int c = 0; c < kBytes; ++c)
            out[x * kBytes + c] = blend(a[c], b[c], static_cast<unsigned>(tap.weight));
    }
}

#if defined(__x86_64__)
namespace {
__attribute__((target("avx2"))) void acrossAvx2(const std::uint8_t* row, std::uint8_t* out,
                                                const std::vector<Magnifier::Group>& groups) {
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Magnifier::Group& group = groups[g];
        if (group.base < 0)
            continue;
        const __m256i pixels = _mm256_xor_si256(load(row + group.base * kBytes), bias);
        const __m256i a = _mm256_permutevar8x32_epi32(pixels, load(group.firsts));
        const __m256i b = _mm256_permutevar8x32_epi32(pixels, load(group.seconds));
        const __m256i lo = blendPairs(load(group.weights[0]), _mm256_unpacklo_epi8(a, b));
        const __m256i hi = blendPairs(load(group.weights[1]), _mm256_unpackhi_epi8(a, b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + g * kGroup * kBytes),
                            _mm256_packus_epi16(lo, hi));
    }
}
}  // namespace
#endif

void Magnifier::across(const std::uint8_t* row, std::uint8_t* out) const {
    int plainFrom = 0;
#if defined(__x86_64__)
    if (avx2_) {
        acrossAvx2(row, out, groups_);
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            const int from = static_cast<int>(g) * kGroup;
            if (groups_[g].base < 0)
                acrossPlain(row, out, from, from + kGroup);
        }
        plainFrom = static_cast<int>(groups_.size()) * kGroup;
    }
#endif
    acrossPlain(row, out, plainFrom, dstWidth_);
}

void Magnifier::down(const std::uint8_t* a, const std::uint8_t* b, int weight,
                     std::uint8_t* out) const {
    const int bytes = dstWidth_ * static_cast<int>(kBytes);
#if defined(__x86_64__)
    if (avx2_) {
        downAvx2(a, b, weight, out, bytes);
        return;
    }
#endif
    downPlain(a, b, static_cast<unsigned>(weight), out, bytes);
}

void Magnifier::scale(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch,
                      std::uint8_t* dst, int dstWidth, int dstHeight, int dstPitch) {
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return;
    prepare(srcWidth, srcHeight, dstWidth, dstHeight);
    filteredRow_[0] = filteredRow_[1] = -1;
    for (int y = 0; y < dstHeight; ++y) {
        const Tap& tap = rows_[static_cast<std::size_t>(y)];
        // Going down, the second row of one output row is the first of a later one.
        if (filteredRow_[0] != tap.first && filteredRow_[1] == tap.first) {
            std::swap(filtered_[0], filtered_[1]);
            std::swap(filteredRow_[0], filteredRow_[1]);
        }
        for (int k = 0; k < 2; ++k) {
            const int want = k == 0 ? tap.first : tap.second;
            if (filteredRow_[k] != want) {
                across(src + static_cast<std::ptrdiff_t>(want) * srcPitch, filtered_[k].data());
                filteredRow_[k] = want;
            }
        }
        down(filtered_[0].data(), filtered_[1].data(), tap.weight,
             dst + static_cast<std::ptrdiff_t>(y) * dstPitch);
    }
}

}  // namespace engine
