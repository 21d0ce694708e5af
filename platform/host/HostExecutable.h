#pragma once
// What the framework asks of an executable file before loading it: the processor types it was
// built for, read from the ELF header, as the numbers of the original platform's CPU types.

#include "base/Types.h"

#include <string>
#include <vector>

namespace Quillmark::Host {

// CPU type numbers as the framework knows them.
constexpr int32 kCpuTypeI386 = 7;
constexpr int32 kCpuTypeX86_64 = 16777223;
constexpr int32 kCpuTypePowerPC = 18;
constexpr int32 kCpuTypePowerPC64 = 16777234;
constexpr int32 kCpuTypeArm64 = 16777228;

// The CPU types of the executable (one for an ELF file; a machine without a number of its own
// gives its ELF machine value plus 0x40000000). False when the file is missing, short or no ELF
// file.
bool executableCpuTypes(const std::string& path, std::vector<int32>& types);

} // namespace Quillmark::Host
