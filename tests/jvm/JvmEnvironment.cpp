/*
 * Starts one Java VM for the whole test process and gives the tests their way into its Java
 * classes. A global gtest environment creates the VM before the first test and hands it to the
 * engine's JniHelper. The JNIEnv it receives belongs to the thread that started the VM, so the
 * helpers that use it must be called on that thread. They find the test classes by name, fetch the
 * recorded calls as text and set the availability answer.
 */
#include "JvmEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "engine/services/JniHelper.h"

namespace {

JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;

std::string classPath() {
    const char* variant = std::getenv("VELKARO_JVM_CLASSPATH");
    // An empty variable counts as unset.
    return variant && *variant ? variant : VELKARO_JVM_CLASSES;
}

class JvmEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // Kept in a named string because the option stores a bare pointer into it, which must stay
        // valid until the VM is created.
        std::string classPathOption = "-Djava.class.path=" + classPath();
        JavaVMOption options[] = {{classPathOption.data(), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&gEnv), &args), JNI_OK);
        engine::JniHelper::setJavaVM(gVm);
    }
    // The VM stays up until the process ends: one cannot be created again.
    void TearDown() override { engine::JniHelper::setJavaVM(nullptr); }
};

// Registered during static initialisation, before the tests are run; gtest takes ownership of the
// object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

jclass findClass(const char* name) {
    jclass cls = gEnv->FindClass(name);
    EXPECT_NE(cls, nullptr) << name;
    return cls;
}

}  // namespace

JavaVM* testJavaVM() {
    return gVm;
}

JNIEnv* testJavaEnv() {
    return gEnv;
}

bool usingVariantClasses() {
    return classPath() != VELKARO_JVM_CLASSES;
}

std::vector<std::string> takeJavaCalls() {
    jclass log = findClass("com/tolvanegames/velkarogame/CallLog");
    jmethodID take = gEnv->GetStaticMethodID(log, "take", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(gEnv->CallStaticObjectMethod(log, take));
    const char* chars = gEnv->GetStringUTFChars(text, nullptr);
    std::vector<std::string> calls;
    std::istringstream lines(chars);
    // The log holds one call per line, so an empty text gives an empty vector.
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    gEnv->ReleaseStringUTFChars(text, chars);
    gEnv->DeleteLocalRef(text);
    gEnv->DeleteLocalRef(log);
    return calls;
}

void setJavaGPGSupported(bool supported) {
    jclass activity = findClass("com/tolvanegames/velkarogame/Velkaro");
    jmethodID set = gEnv->GetStaticMethodID(activity, "setGPGSupported", "(Z)V");
    ASSERT_NE(set, nullptr);
    gEnv->CallStaticVoidMethod(activity, set, static_cast<jboolean>(supported));
    gEnv->DeleteLocalRef(activity);
}
