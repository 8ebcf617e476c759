#pragma once

// A service the host may replace (the Android side sets its own); until it
// does, the desktop stand-in answers.

/// The base of such a service: it keeps the one the host chose.
template <class Service>
class HostChoice {
  public:
    /// Replaces the service (an Android build, tests); null restores the default.
    static void setShared(Service* service) { chosen_ = service; }

  protected:
    /// The service the host chose, else the process-wide Desktop stand-in.
    template <class Desktop>
    static Service& chosenOrDesktop() {
        if (chosen_)
            return *chosen_;
        static Desktop desktop;
        return desktop;
    }

  private:
    static inline Service* chosen_ = nullptr;
};
