#pragma once
#include <map>
#include <string>

// Step timer of the login flow; it only logs.
class FunctionAnalysis {
 public:
  static void Begin(const std::string& name);
  static void End(const std::string& name);
  // Seconds since start-up.
  static double Now();
  static std::map<std::string, double> times;
  static double startTime;
};
