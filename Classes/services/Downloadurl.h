#pragma once

// The cross-promotion popup's configuration: a small property list fetched
// from the maker's server at start, before the first scene. Everything in it
// is outside input: sizes are bounded, links and the picture address are only
// passed on when they are http or https addresses, and nothing is executed.

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/base/Ref.h"
#include "engine/resources/Value.h"

class Downloadurl : public engine::Ref {
  public:
    /// Name of the local copy in the writable folder.
    static constexpr const char* kLocalFile = "Downloadurl.plist";
    /// What the file must contain to be read as a property list.
    static constexpr const char* kPlistMarker = "<plist version=\"1.0\">";
    /// Largest configuration accepted, downloaded or left by an earlier launch.
    static constexpr std::size_t kMaxConfigBytes = 64u << 10;
    /// Limit of the whole transfer, in seconds.
    static constexpr long kTransferSeconds = 5;
    /// Most links taken from one description.
    static constexpr std::size_t kMaxLinks = 16;

    /// The singleton, created on first use and kept until the process ends.
    static Downloadurl* shared();

    /// Downloads the configuration from url (no scheme: plain HTTP) into the
    /// local file and applies it. Blocks for at most kTransferSeconds; any
    /// failure leaves no popup configured and is reported on standard output.
    void initWithUrl(const char* url);
    /// Applies the text of a configuration file: nothing unless it holds the
    /// plist marker and parses as a dictionary.
    void initWithText(const std::string& text);
    /// Applies a loaded configuration: one description of "Constants" ->
    /// "Custom", picked with arc4random(), when "Setup" is present too.
    void initWithDictionary(const engine::Value& root);
    /// Forgets what was configured, here and in the popup record.
    void clear();

    /// The transfer's write callback: appends to the open file; refuses (0)
    /// what would make the file larger than kMaxConfigBytes.
    static std::size_t write_func(void* ptr, std::size_t size, std::size_t nmemb, FILE* stream);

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
    /// False when the transfer failed and the local file must not be read.
    bool download(const std::string& url, const std::string& path);
    void copyToPopup() const;
};
