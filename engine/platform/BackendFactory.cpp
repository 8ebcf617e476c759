/*
 * Builds the concrete SDL or headless backend and hands the caller sole ownership through a
 * Backend pointer.
 */
#include "engine/platform/BackendFactory.h"

#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/sdl/SdlBackend.h"

namespace engine {

std::unique_ptr<Backend> createWindowBackend() {
    return std::make_unique<SdlBackend>();
}

std::unique_ptr<Backend> createHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace engine
