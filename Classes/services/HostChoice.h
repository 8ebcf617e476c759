#pragma once

// A service the host may replace (the Android side sets its own); until it
// does, the desktop stand-in answers.

/// The service the host chose, else the process-wide Desktop stand-in.
template <class Desktop, class Service>
Service& chosenOrDesktop(Service* chosen) {
    if (chosen)
        return *chosen;
    static Desktop desktop;
    return desktop;
}
