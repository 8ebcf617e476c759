// Any bytes as the downloaded promotion configuration: no crash, no sanitizer
// report, and the popup record only ever holds web addresses.

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/Downloadurl.h"
#include "services/PopupBridge.h"
#include "services/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Downloadurl* download = Downloadurl::shared();
    download->clear();
    download->initWithText(std::string(reinterpret_cast<const char*>(data), size));
    const PopupRecord& popup = PopupBridge::record();
    if (popup.links.size() > Downloadurl::kMaxLinks)
        __builtin_trap();
    for (const std::string& link : popup.links) {
        if (!isWebAddress(link))
            __builtin_trap();
    }
    if (!popup.pictureUrl.empty() && !isWebAddress(popup.pictureUrl))
        __builtin_trap();
    return 0;
}
