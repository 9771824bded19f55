#pragma once
#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// One loaded Java class with its method and field ids, cached for the life of the process.
class JavaClassInfo {
 public:
  // Throws JavaError when the class cannot be found.
  static std::shared_ptr<JavaClassInfo> ByName(std::string_view name);
  static std::shared_ptr<JavaClassInfo> OfObject(JNIEnv* env, jobject obj);

  jclass Get() const { return cls_; }
  const std::string& Name() const { return dotted_; }
  // Throw JavaError naming class, member and signature when the member does not exist.
  jmethodID Method(JNIEnv* env, std::string_view name, std::string_view sig, bool isStatic);
  jfieldID Field(JNIEnv* env, std::string_view name, std::string_view sig, bool isStatic);

  JavaClassInfo(std::string dotted, jclass globalRef) : dotted_(std::move(dotted)), cls_(globalRef) {}

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void* Lookup(JNIEnv* env, char kind, std::string_view name, std::string_view sig);

  std::string dotted_;
  jclass cls_;
  std::mutex mu_;
  std::unordered_map<std::string, void*, KeyHash, std::equal_to<>> ids_;
};

}  // namespace eng
