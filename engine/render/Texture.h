#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureDevice.h"

namespace engine {

/// A picture uploaded to the render device. Sizes are in texture pixels; the
/// content size in points divides them by the content scale factor.
class Texture : public Ref {
  public:
    static Texture* create(TextureHandle handle, int pixelsWide, int pixelsHigh,
                           std::string sourcePath);

    TextureHandle handle() const { return handle_; }
    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    /// Size in design points at the current context's content scale.
    Size contentSize() const;
    const std::string& sourcePath() const { return sourcePath_; }

    /// A repeat-wrapped texture is drawn as tiles where a sprite's texture
    /// rectangle reaches beyond it.
    void setRepeat(bool repeat) { repeat_ = repeat; }
    bool isRepeat() const { return repeat_; }

    /// No pixel of the picture is transparent: drawn at full opacity it needs
    /// no blending.
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool isOpaque() const { return opaque_; }
    /// The picture was trimmed to its visible pixels: sizes in pixels of the
    /// whole picture and where the kept pixels start in it.
    void setPlacement(int canvasWide, int canvasHigh, int left, int top);
    bool isTrimmed() const { return canvasWide_ > 0; }
    /// The whole picture's size in points (the texture's own when untrimmed).
    Size untrimmedSize() const;
    /// Centre of the kept pixels relative to the whole picture's, in points, y up.
    Vec2 trimOffset() const;

    /// Used when the render device was reset and the picture uploaded anew.
    void replaceHandle(TextureHandle handle) { handle_ = handle; }

    /// Every texture alive, oldest first: a new graphics context needs all of
    /// them again, cached or not (the promotion picture is not).
    static const std::vector<Texture*>& liveTextures();

  private:
    Texture() = default;
    ~Texture() override;

    TextureHandle handle_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool repeat_ = false;
    bool opaque_ = false;
    int canvasWide_ = 0, canvasHigh_ = 0, left_ = 0, top_ = 0;
    std::string sourcePath_;
};

}  // namespace engine
