#include "services/PopupBridge.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "services/NativeCalls.h"

PopupRecord& PopupBridge::record() {
    static PopupRecord shared;
    return shared;
}

void PopupBridge::show() {
    const PopupRecord& popup = record();
    if (popup.links.empty()) {
        // A modulo of zero would crash; a popup without a link has nothing to offer.
        engine::log("PopupBridge: no link configured, popup not shown");
        return;
    }
    const std::string& link = popup.links[static_cast<std::size_t>(lrand48()) % popup.links.size()];
    NativeCalls::platform().callStaticVoidOn(kPopupBridgeClass, "showPopup", kShowPopupSignature,
                                             popup.title, popup.message, popup.cancelText,
                                             popup.okText, link);
}
