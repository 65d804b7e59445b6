// Processor faults made on purpose, for the fault guard's tests: each is one
// x86 instruction, written in assembly so that neither the compiler nor a
// sanitizer turns it into something else first. The platform's own rows
// (what its system reports for them, and faults only it can make) come from
// fault_makers_<platform>.cpp.
#pragma once
#include <ostream>
#include <vector>

#include "core/faults.h"
#include "support/case_name.h"

namespace faulttest {

inline void writeThroughNull() {
  void* nowhere = nullptr;
  asm volatile("movl $1, (%0)" : : "r"(nowhere) : "memory");
}

inline void divideByZero() {
  unsigned zero = 0;
  asm volatile("xorl %%edx, %%edx\n\tmovl $1, %%eax\n\tdivl %0" : : "r"(zero) : "eax", "edx", "cc");
}

inline void undefinedInstruction() { asm volatile("ud2"); }

inline void privilegedInstruction() { asm volatile("hlt"); }

struct FaultCase {
  const char* name;
  void (*raise)();
  core::Fault expected;
};

using testdata::PrintTo;

// Every platform: the faults above, with what this platform calls them.
std::vector<FaultCase> faultCases();

}  // namespace faulttest
