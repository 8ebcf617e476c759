#pragma once

/// The banner advertisement shown by the host.
class AdsBridge {
  public:
    /// Hides the banner ("hideAd" of the activity); skipped without a host.
    static void hideAd();
};
