// A host for the game library without a Java VM, so the library's whole life
// (load, surface, frames, a lost surface, exit with its static teardown) can
// run under the address and undefined-behaviour sanitizers, which the VM's own
// signal and memory tricks rule out. Usage: jni_native_host LIBRARY.
// Exits non-zero when a step fails; the sanitizers fail it on any fault.

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "VelkaroJni.h"

namespace {

// The entry points with the types the library declares (a call through any
// other type is undefined); the host passes no VM and no JNI environment, which
// the library must take as "no Java side".
using OnLoad = decltype(&JNI_OnLoad);
using NativeInit = decltype(&Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit);
using NativeRender = decltype(&Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender);

constexpr int kFramesPerSurface = 30;
constexpr long long kFrameNanos = 16666667;

template <class F>
F entry(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    if (!symbol)
        std::fprintf(stderr, "jni_native_host: %s is missing: %s\n", name, dlerror());
    return reinterpret_cast<F>(symbol);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: jni_native_host LIBRARY\n");
        return 2;
    }
    // The game's data goes to a scratch folder, never the user's.
    char data[] = "/tmp/velkaro-native-host-XXXXXX";
    if (!mkdtemp(data) || setenv("XDG_DATA_HOME", data, 1) != 0)
        return 1;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "jni_native_host: cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    const auto onLoad = entry<OnLoad>(library, "JNI_OnLoad");
    const auto init =
        entry<NativeInit>(library, "Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit");
    const auto render = entry<NativeRender>(
        library, "Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender");
    if (!onLoad || !init || !render)
        return 1;
    if (onLoad(nullptr, nullptr) != JNI_VERSION_1_4) {
        std::fprintf(stderr, "jni_native_host: JNI_OnLoad did not report version 1.4\n");
        return 1;
    }
    // The second surface stands for a lost graphics context.
    for (int surface = 0; surface < 2; ++surface) {
        init(nullptr, nullptr, 960, 640);
        for (int frame = 0; frame < kFramesPerSurface; ++frame)
            render(nullptr, nullptr, kFrameNanos * (surface * kFramesPerSurface + frame));
    }
    std::printf("native host ran %d frames\n", 2 * kFramesPerSurface);
    // The library stays loaded: its statics are torn down at exit, as in an app.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
