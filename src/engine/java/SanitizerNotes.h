#pragma once
// Binaries that run the JVM include this (any number of times: the definitions are inline): the
// thread sanitizer cannot see the JVM's own synchronisation (safepoints, GC barriers, its locks
// around jar inflation and its file streams, the sockets its NIO threads hand on), so reports from
// inside libjvm, libjava, libnio and the zip code they drive are not ours to act on.
#if defined(__SANITIZE_THREAD__)
extern "C" inline __attribute__((used)) const char* __tsan_default_suppressions() {
  return "called_from_lib:libjvm.so\nrace:libjvm.so\nrace:libjava.so\nrace:libz.so.1\nrace:libzip.so\nrace:libjimage."
         "so\nrace:libnio.so\n";
}
#endif
// The leak checker cannot suspend the VM's threads at exit and aborts; leaks are checked in the
// binaries that run without a VM.
#if defined(__SANITIZE_ADDRESS__)
extern "C" inline __attribute__((used)) const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
