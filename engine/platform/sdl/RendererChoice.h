#pragma once

// Which of SDL's renderers draws the window. With a GPU it is the accelerated
// one. Without one, OpenGL fills every pixel on the processor as well
// (llvmpipe), on several threads and after loading a large driver; SDL's own
// software renderer then costs a fraction of the processor time and starts at
// once, as long as the art is drawn pixel for pixel, where its copies are
// plain row copies. Once every picture is scaled, OpenGL's threads are faster.

#include <string>

namespace engine {

/// Whether the machine has a render device an OpenGL driver can use: a DRM
/// node ("renderD…" or "card…") in the given folder, Linux's "/dev/dri".
/// Other systems are taken to have one.
bool hasGpuDevice(const std::string& deviceFolder);

/// Whether a window whose design points are `pixelsPerPoint` pixels is drawn
/// in software: without a GPU, and while that is the scale the art is made
/// for, `artScale`.
bool drawsInSoftware(bool gpu, float pixelsPerPoint, float artScale);

}  // namespace engine
