/*
 * Writes a message to the log first, so it is recorded before a dialog that may block, then passes
 * it to the current backend if there is one.
 */
#include "engine/services/MessageBox.h"

#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"

namespace engine {

void showMessageBox(const std::string& message, const std::string& title) {
    log("%s: %s", title.c_str(), message.c_str());
    if (Backend* backend = EngineContext::current().backend) {
        backend->showMessageBox(title, message);
    }
}

}  // namespace engine
