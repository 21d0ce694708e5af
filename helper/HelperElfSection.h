#pragma once
// Reads one named section out of an ELF program file: the helper carries its bundle
// information and its job description in sections of its own ("__info_plist" and
// "__launchd_plist"), which the launcher reads and objcopy can dump.

#include <string>

namespace Quillmark::HelperElfSection {

constexpr const char* kInfoPlist = "__info_plist";
constexpr const char* kLaunchdPlist = "__launchd_plist";

// The bytes of the section with that name; false with a reason when the file is not a 64-bit
// little-endian ELF file or holds no such section.
bool read(const std::string& programPath, const std::string& sectionName, std::string& contents, std::string& error);

} // namespace Quillmark::HelperElfSection
