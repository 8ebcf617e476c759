#include "engine/services/MessageBox.h"

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/Director.h"

namespace engine {

void showMessageBox(const std::string& message, const std::string& title) {
    log("%s: %s", title.c_str(), message.c_str());
    if (Backend* backend = Director::getInstance()->getBackend()) {
        backend->showMessageBox(title, message);
    }
}

}  // namespace engine
