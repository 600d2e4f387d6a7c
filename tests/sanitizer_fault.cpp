// A program that commits the sanitizer fault its argument names (sanitizer_faults.h).
#include "sanitizer_faults.h"

int main(int argc, char** argv) {
  return argc == 2 ? quorvel::testing::commit_sanitizer_fault(argv[1], argc - 1) : 2;
}
