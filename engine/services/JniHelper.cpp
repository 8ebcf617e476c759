/*
 * Looks up a static Java method for one call, checks the C++ arguments against its JNI signature,
 * converts them and calls it. The constructor of JniStaticMethod takes the VM stored by setJavaVM,
 * gets an environment for the current thread, then finds the class and the method; callVoid and
 * callBool both go through prepareCall and reportException around the actual call. A failed lookup
 * step leaves method_ null, which is what both calls test first. Without JNI support the same
 * members compile to stubs that report no call.
 */
#include "engine/services/JniHelper.h"

#include <atomic>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

#ifndef VELKARO_HAVE_JNI
#define VELKARO_HAVE_JNI 0
#endif
#if VELKARO_HAVE_JNI
#include <jni.h>
#endif

namespace engine {

namespace {

// Atomic because one thread may store the VM while another builds a JniStaticMethod; each object
// copies the pointer once, so a later setJavaVM does not affect it.
std::atomic<void*> gJavaVM{nullptr};

#if VELKARO_HAVE_JNI

// The order must follow the alternatives of JniArg (int, bool, string), because matches compares
// these values with the variant's index.
enum class ArgKind { Int, Bool, String };

struct Signature {
    std::vector<ArgKind> params;
    char result = 0;
};

// Only the parameter types the game passes are understood; anything else makes
// the call refuse rather than hand Java arguments of the wrong type.
std::optional<Signature> parseSignature(std::string_view sig) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (sig.empty() || sig.front() != '(')
        return std::nullopt;
    Signature out;
    std::size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        if (sig[i] == 'I') {
            out.params.push_back(ArgKind::Int);
            ++i;
        } else if (sig[i] == 'Z') {
            out.params.push_back(ArgKind::Bool);
            ++i;
        } else if (sig.substr(i, kString.size()) == kString) {
            out.params.push_back(ArgKind::String);
            i += kString.size();
        } else {
            return std::nullopt;
        }
    }
    // Exactly one character must follow the closing parenthesis: for "(IZ)V" the loop stops at 3
    // and 3 + 2 is the size, 5. An unclosed "(I" stops at 2 and is refused, and so is a result
    // type written with several characters.
    if (i + 2 != sig.size())
        return std::nullopt;
    out.result = sig[i + 1];
    return out;
}

bool matches(const Signature& sig, char result, std::span<const JniArg> args) {
    if (sig.result != result || sig.params.size() != args.size())
        return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (static_cast<std::size_t>(sig.params[i]) != args[i].index())
            return false;
    }
    return true;
}

// Local references to the strings made for one call, deleted after it.
class CallArguments {
  public:
    explicit CallArguments(JNIEnv* env) : env_(env) {}
    ~CallArguments() {
        for (jobject ref : refs_)
            env_->DeleteLocalRef(ref);
    }
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    bool convert(std::span<const JniArg> args) {
        // Keeps one element even for a call without arguments, so that values() has storage to
        // point to.
        values_.resize(args.empty() ? 1 : args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (const int* n = std::get_if<int>(&args[i])) {
                values_[i].i = static_cast<jint>(*n);
            } else if (const bool* b = std::get_if<bool>(&args[i])) {
                values_[i].z = *b ? JNI_TRUE : JNI_FALSE;
            } else {
                jstring text = env_->NewStringUTF(std::get<std::string>(args[i]).c_str());
                // NewStringUTF returns null with a Java exception pending, which prepareCall
                // clears. Strings already made are in refs_, so the destructor still deletes them.
                if (!text)
                    return false;
                refs_.push_back(text);
                values_[i].l = text;
            }
        }
        return true;
    }
    const jvalue* values() const { return values_.data(); }

  private:
    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jobject> refs_;
};

// True (and the exception cleared) when the last JNI call left one pending.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

// Checks args against the signature and turns them into JNI values.
bool prepareCall(JNIEnv* env, const std::string& name, const std::string& signature, char result,
                 std::span<const JniArg> args, CallArguments& values) {
    // The check comes before any conversion, so a mismatch creates no Java strings. It matters
    // because the call functions taking a jvalue array trust the method's signature to tell which
    // union member to read.
    const std::optional<Signature> sig = parseSignature(signature);
    if (!sig || !matches(*sig, result, args)) {
        log("JNI: the arguments of %s do not fit %s; not called", name.c_str(), signature.c_str());
        return false;
    }
    if (!values.convert(args)) {
        clearException(env);
        log("JNI: no memory for the arguments of %s", name.c_str());
        return false;
    }
    return true;
}

// A Java exception must not stay pending: the next JNI call would abort.
bool reportException(JNIEnv* env, const std::string& name) {
    if (!clearException(env))
        return false;
    log("JNI: %s threw", name.c_str());
    return true;
}

#endif

}  // namespace

void JniHelper::setJavaVM(void* vm) {
    if (isSupported())
        gJavaVM.store(vm);
}

void* JniHelper::getJavaVM() {
    return gJavaVM.load();
}

bool JniHelper::isSupported() {
    return VELKARO_HAVE_JNI != 0;
}

#if VELKARO_HAVE_JNI

JniStaticMethod::JniStaticMethod(const std::string& className, const std::string& methodName,
                                 const std::string& signature)
    : methodName_(methodName), signature_(signature), vm_(gJavaVM.load()) {
    auto* vm = static_cast<JavaVM*>(vm_);
    if (!vm)
        return;
    JNIEnv* env = nullptr;
    // GetEnv only reports whether this thread already has an environment; a detached thread has to
    // be attached before it can make JNI calls.
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
#ifdef __ANDROID__
        // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**, hence the two
        // forms.
        const jint attach = vm->AttachCurrentThread(&env, nullptr);
#else
        const jint attach = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        if (attach != JNI_OK) {
            log("JNI: cannot attach this thread to the Java VM for %s", methodName.c_str());
            return;
        }
        // Set only when this object did the attaching, so release never detaches a thread that was
        // attached before.
        attached_ = true;
    } else if (state != JNI_OK) {
        return;
    }
    env_ = env;
    jclass cls = env->FindClass(className.c_str());
    if (!cls) {
        clearException(env);
        return;
    }
    class_ = cls;
    jmethodID method = env->GetStaticMethodID(cls, methodName.c_str(), signature.c_str());
    // class_ is already set here, so release still deletes its reference although the object
    // counts as empty.
    if (!method) {
        clearException(env);
        return;
    }
    method_ = method;
}

JniStaticMethod::~JniStaticMethod() {
    release();
}

// The class reference has to go before the thread is detached, since env_ is no longer valid
// afterwards. Clearing the fields makes a second release do nothing.
void JniStaticMethod::release() {
    if (class_)
        static_cast<JNIEnv*>(env_)->DeleteLocalRef(static_cast<jclass>(class_));
    if (attached_)
        static_cast<JavaVM*>(vm_)->DetachCurrentThread();
    class_ = nullptr;
    method_ = nullptr;
    env_ = nullptr;
    attached_ = false;
}

bool JniStaticMethod::callVoid(std::span<const JniArg> args) {
    if (!method_)
        return false;
    auto* env = static_cast<JNIEnv*>(env_);
    // Declared in the scope of the call, so the string references outlive the Java method and are
    // deleted on every return path.
    CallArguments values(env);
    if (!prepareCall(env, methodName_, signature_, 'V', args, values))
        return false;
    env->CallStaticVoidMethodA(static_cast<jclass>(class_), static_cast<jmethodID>(method_),
                               values.values());
    return !reportException(env, methodName_);
}

std::optional<bool> JniStaticMethod::callBool(std::span<const JniArg> args) {
    if (!method_)
        return std::nullopt;
    auto* env = static_cast<JNIEnv*>(env_);
    CallArguments values(env);
    if (!prepareCall(env, methodName_, signature_, 'Z', args, values))
        return std::nullopt;
    const jboolean answer = env->CallStaticBooleanMethodA(
        static_cast<jclass>(class_), static_cast<jmethodID>(method_), values.values());
    // The exception is checked before answer is used, because the returned value means nothing
    // when the method threw. An empty result thus stays distinct from a Java false.
    if (reportException(env, methodName_))
        return std::nullopt;
    return answer == JNI_TRUE;
}

#else

JniStaticMethod::JniStaticMethod(const std::string&, const std::string& methodName,
                                 const std::string& signature)
    : methodName_(methodName), signature_(signature) {}

JniStaticMethod::~JniStaticMethod() = default;

void JniStaticMethod::release() {}

bool JniStaticMethod::callVoid(std::span<const JniArg>) {
    return false;
}

std::optional<bool> JniStaticMethod::callBool(std::span<const JniArg>) {
    return std::nullopt;
}

#endif

}  // namespace engine
