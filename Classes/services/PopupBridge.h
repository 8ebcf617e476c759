#pragma once

// The host's native popup dialog that advertises another game: the promotion
// download fills the record, the title screen shows it.

#include <string>
#include <vector>

/// The host class that opens the dialog.
inline constexpr const char* kPopupBridgeClass = "com/tolvanegames/velkarogame/PopupBridge";
/// showPopup(title, message, cancel text, OK text, link).
// clang-format off
inline constexpr const char* kShowPopupSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
// clang-format on

/// What the popup shows.
struct PopupRecord {
    std::string title;
    std::string message;
    std::string cancelText;
    std::string okText;
    /// Addresses the OK button may open; one is picked per showing.
    std::vector<std::string> links;
    /// Address of the promotion picture.
    std::string pictureUrl;
};

class PopupBridge {
  public:
    /// The process-wide record.
    static PopupRecord& record();
    /// Opens the dialog ("showPopup") with one link picked by lrand48() modulo
    /// the number of links. Without links nothing is shown.
    static void show();
};
