#pragma once

// Resamples a picture of 4-byte pixels to another size with bilinear
// filtering, for a window drawn in software: the frame is drawn at the art's
// own scale and put on the scaled window with one pass of this. Each byte is a
// channel, so any 32-bit pixel format works. Weights are 128ths of a pixel;
// each source row is filtered across once and blended down into every output
// row it touches. Where the processor has AVX2
// eight pixels go at a time; elsewhere (and for comparison in tests) plain
// loops give the same bytes.

#include <cstdint>
#include <vector>

namespace engine {

class Magnifier {
  public:
    /// vectorUnits false: the plain loops even where AVX2 is there.
    explicit Magnifier(bool vectorUnits = true);

    /// Whether scale() runs on AVX2 here.
    bool usesVectorUnits() const { return avx2_; }

    /// Where an output row or column samples: the two source pixels and the
    /// weight of the second, out of 128.
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;
    };

    /// Per eight output columns for AVX2: the first source pixel loaded, the
    /// two pixels each column takes counted from it, and the weights laid out
    /// as the interleaved pixels come; a group whose pixels do not lie within
    /// the eight loaded has none and is done by the plain loop.
    struct Group {
        int base = -1;
        std::uint32_t firsts[8] = {};
        std::uint32_t seconds[8] = {};
        std::uint8_t weights[2][32] = {};
    };

    /// Fills the dstWidth x dstHeight pixels at dst (rows dstPitch bytes
    /// apart) with the srcWidth x srcHeight picture at src, the pixel centres
    /// of both mapped onto each other. Allocates only when a size changes.
    void scale(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch,
               std::uint8_t* dst, int dstWidth, int dstHeight, int dstPitch);

  private:
    static void mapTaps(int from, int to, std::vector<Tap>& taps);
    void prepare(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    /// One source row filtered across into the output's width.
    void across(const std::uint8_t* row, std::uint8_t* out) const;
    void acrossPlain(const std::uint8_t* row, std::uint8_t* out, int from, int to) const;
    /// Two filtered rows blended into an output row; weight of b out of 128.
    void down(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* out) const;

    bool avx2_ = false;
    int srcWidth_ = 0;
    int srcHeight_ = 0;
    int dstWidth_ = 0;
    int dstHeight_ = 0;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<Group> groups_;
    /// The two filtered source rows in hand, and which rows they are.
    std::vector<std::uint8_t> filtered_[2];
    int filteredRow_[2] = {-1, -1};
};

}  // namespace engine
