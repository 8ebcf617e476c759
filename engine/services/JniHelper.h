#pragma once

// Calls from native code into static Java methods of the Android host. The
// host keeps one Java VM per process and hands it over when the library is
// loaded; without it (the desktop program, or a build without a JDK) every
// lookup fails quietly and callers skip the call. This header needs no jni.h:
// the VM and the JNI handles are kept as opaque pointers.

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace engine {

/// One argument of a static Java call: an int ("I"), a bool ("Z") or a string
/// ("Ljava/lang/String;").
using JniArg = std::variant<int, bool, std::string>;

class JniHelper {
  public:
    /// Keeps vm (a JavaVM*) for every later lookup; null forgets it. Safe to
    /// call from any thread.
    static void setJavaVM(void* vm);
    /// The kept JavaVM*, or null.
    static void* getJavaVM();
    /// False when the engine was built without JNI: setJavaVM is then ignored.
    static bool isSupported();
};

/// A static method looked up for one call on the calling thread. The thread
/// gets a JNI environment for as long as the object lives: a thread that was
/// not attached to the VM is attached here and detached again by the
/// destructor, which also releases the local reference to the class. A missing
/// VM, class or method leaves the object empty (the pending Java exception is
/// cleared, nothing is logged), and calling an empty object does nothing.
class JniStaticMethod {
  public:
    /// className with slashes ("com/example/Activity"); signature in JNI form
    /// ("(I)V").
    JniStaticMethod(const std::string& className, const std::string& methodName,
                    const std::string& signature);
    ~JniStaticMethod();
    JniStaticMethod(const JniStaticMethod&) = delete;
    JniStaticMethod& operator=(const JniStaticMethod&) = delete;

    /// True when the method was found.
    explicit operator bool() const { return method_ != nullptr; }

    /// Calls a method returning void. False, with a log line, when args do not
    /// match the signature (the call is then not made) or the method threw;
    /// false without a log line when the method was not found.
    bool callVoid(std::span<const JniArg> args = {});
    /// Calls a method returning boolean; nothing when it was not found, the
    /// arguments do not match the signature or the method threw.
    std::optional<bool> callBool(std::span<const JniArg> args = {});

  private:
    void release();

    std::string methodName_;
    std::string signature_;
    void* vm_ = nullptr;      // JavaVM* the environment belongs to
    void* env_ = nullptr;     // JNIEnv* of the calling thread
    void* class_ = nullptr;   // jclass, a local reference
    void* method_ = nullptr;  // jmethodID
    bool attached_ = false;   // this object attached the thread
};

}  // namespace engine
