#pragma once

// The cross-promotion popup's configuration: a small property list fetched
// from the maker's server at start, before the first scene. Everything in it
// is outside input: sizes are bounded, links and the picture address are only
// passed on when they are http or https addresses, and nothing is executed.

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"
#include "engine/resources/Value.h"

class Downloadurl : public engine::Ref {
  public:
    /// Name of the local copy in the cache folder.
    static constexpr const char* kLocalFile = "Downloadurl.plist";
    /// What the file must contain to be read as a property list.
    static constexpr const char* kPlistMarker = "<plist version=\"1.0\">";
    /// Largest configuration accepted, downloaded or left by an earlier launch.
    static constexpr std::size_t kMaxConfigBytes = 64u << 10;
    /// Limit of the whole transfer, in seconds.
    static constexpr long kTransferSeconds = 5;
    /// Most links taken from one description, counted among its web addresses.
    static constexpr std::size_t kMaxLinks = 16;

    /// The singleton, created on first use and kept until the process ends.
    static Downloadurl* shared();

    /// Downloads the configuration from url (no scheme: plain HTTP) and, when
    /// the answer is a complete 200, stores it as the local file
    /// (writeFileAtomically) and applies it. Blocks for at most kTransferSeconds.
    /// The outcome of the transfer is printed on standard output; a failure or
    /// any other status is logged with libcurl's text and the status, leaves
    /// no popup configured and removes the local file. When no transfer can be
    /// started at all, the local file of an earlier launch is applied.
    void initWithUrl(const char* url);
    /// Applies the text of a configuration file: nothing unless it holds the
    /// plist marker and parses as a dictionary.
    void initWithText(const std::string& text);
    /// Applies a loaded configuration: one description of "Constants" ->
    /// "Custom", picked with arc4random(), when "Setup" is present too.
    void initWithDictionary(const engine::Value& root);
    /// Forgets what was configured, here and in the popup record.
    void clear();

    /// The transfer's write callback: appends to the body in memory (it reaches
    /// the disk whole, or not at all); refuses (0) what would make it larger
    /// than kMaxConfigBytes.
    static std::size_t write_func(void* ptr, std::size_t size, std::size_t nmemb,
                                  std::string* body);

    /// The chosen description's values; null until set.
    engine::Value popupTitle;
    engine::Value popupMessage;
    engine::Value popupCancelText;
    engine::Value popupOkText;
    engine::Value popupLinks;
    engine::Value pictureUrl;

  private:
    Downloadurl() = default;
    std::string localPath() const;
    enum class Transfer { NotStarted, Failed, Succeeded };
    Transfer download(const std::string& url, std::string& body);
    void copyToPopup() const;
};
