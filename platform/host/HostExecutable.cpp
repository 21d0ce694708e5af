#include "platform/host/HostExecutable.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::Host {

namespace {

// ELF machine numbers.
constexpr int kMachine386 = 3;
constexpr int kMachinePowerPC = 20;
constexpr int kMachinePowerPC64 = 21;
constexpr int kMachineX86_64 = 62;
constexpr int kMachineArm64 = 183;

} // namespace

bool executableCpuTypes(const std::string& path, std::vector<int32>& types)
{
	// Not blocking, so that a pipe put where the executable belongs cannot stall the caller.
	int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if(file < 0)
		return false;
	struct stat info{};
	unsigned char header[20];
	ssize_t count = -1;
	if(fstat(file, &info) == 0 && S_ISREG(info.st_mode))
		count = ::read(file, header, sizeof header);
	::close(file);
	if(count < ssize_t(sizeof header) || std::memcmp(header, "\x7F" "ELF", 4) != 0)
		return false;
	int machine = 0;
	if(header[5] == 1)
		machine = header[18] | (header[19] << 8);
	else if(header[5] == 2)
		machine = (header[18] << 8) | header[19];
	else
		return false;
	switch(machine)
	{
	case kMachine386: types.push_back(kCpuTypeI386); break;
	case kMachineX86_64: types.push_back(kCpuTypeX86_64); break;
	case kMachinePowerPC: types.push_back(kCpuTypePowerPC); break;
	case kMachinePowerPC64: types.push_back(kCpuTypePowerPC64); break;
	case kMachineArm64: types.push_back(kCpuTypeArm64); break;
	default: types.push_back(0x40000000 + machine); break;
	}
	return true;
}

} // namespace Quillmark::Host
