#pragma once

// How the window is drawn. With a GPU: SDL's accelerated renderer (OpenGL on
// Linux). Without one OpenGL fills every pixel on the processor as well
// (llvmpipe), on several threads, with a large driver to load and a
// hundred megabytes more memory; SDL's own software renderer costs a fraction
// of the processor time and starts at once, as long as the art is drawn pixel
// for pixel, where its copies are plain row copies. So in a scaled window
// (larger, fullscreen) the software renderer still draws the frame at the
// art's scale, into a surface of its own, and that picture is put on the
// window magnified in one filtered pass: every picture the window shows is
// magnified art anyway.

#include <string>

namespace engine {

enum class Drawing {
    Accelerated,  // SDL's accelerated renderer, at the window's size
    Software,     // SDL's software renderer, into the window pixel for pixel
    Magnified,    // software at the art's scale, magnified onto the window
};

/// Whether the machine has a render device an OpenGL driver can use: a DRM
/// node ("renderD…" or "card…") in the given folder, Linux's "/dev/dri".
/// Other systems are taken to have one.
bool hasGpuDevice(const std::string& deviceFolder);

/// How a window whose design points are `pixelsPerPoint` pixels is drawn:
/// accelerated where that is to be had, else in software, magnified unless
/// that is the scale the art is made for, `artScale`.
Drawing chooseDrawing(bool accelerated, float pixelsPerPoint, float artScale);

}  // namespace engine
