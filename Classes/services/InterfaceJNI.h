#pragma once

/// The main menu's call to the host for the testing-group e-mail.
class InterfaceJNI {
  public:
    /// Asks the host ("sendEMail") to compose the e-mail to the testing group.
    /// Works from any thread: one not attached to the Java VM is attached for
    /// the call.
    static void postMessageEMail();
    /// Whether postMessageEMail can do anything here (the desktop needs the
    /// testing group's address).
    static bool canPostMessageEMail();
};
