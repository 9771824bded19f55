#pragma once
// Times of the start-up steps, from the moment the process began its main function, written to the
// log as they pass so a slow step stands out ("start-up: <step> at <ms> ms (+<ms> ms)").
#include <string>
#include <vector>

namespace StartupTimeline {

struct Step {
  std::string name;
  double ms;  // since Begin()
};

// Sets the origin (called first thing in main; without it the first Mark is the origin).
void Begin();
void Mark(const std::string& step);
const std::vector<Step>& Steps();
void Reset();

}  // namespace StartupTimeline
