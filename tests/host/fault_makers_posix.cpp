#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fault_makers.h"

namespace faulttest {

namespace {

// A page mapped from an empty file: reading it is a bus error.
void readPastTheEndOfAMappedFile() {
  char path[] = "/tmp/kp-fault-guard-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  unlink(path);
  void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (page == MAP_FAILED) std::abort();
  asm volatile("movl (%0), %%eax" : : "r"(page) : "eax", "memory");
}

}  // namespace

std::vector<FaultCase> faultCases() {
  return {
      {"WriteThroughNull", writeThroughNull, core::Fault::AccessViolation},
      {"DivideByZero", divideByZero, core::Fault::DivisionByZero},
      {"UndefinedInstruction", undefinedInstruction, core::Fault::IllegalInstruction},
      // x86 Linux reports a privileged instruction as a general protection
      // fault, SIGSEGV, like any other access it refuses.
      {"PrivilegedInstruction", privilegedInstruction, core::Fault::AccessViolation},
      {"ReadPastTheEndOfAMappedFile", readPastTheEndOfAMappedFile, core::Fault::BusError},
  };
}

}  // namespace faulttest
