// The mount table reader with arbitrary text: every line is either an entry or skipped, and
// comparing two tables never fails.

#include "platform/host/HostVolumes.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	std::vector<Host::MountEntry> entries = Host::parseMountInfo(text);
	for(const Host::MountEntry& entry : entries)
	{
		if(entry.mountPoint.empty() || entry.mountPoint[0] != '/')
			__builtin_trap();
		Host::isHiddenMount(entry);
		entry.hasOption("ro");
	}
	std::vector<Host::MountEntry> visible = Host::visibleMounts(entries);
	std::vector<Host::MountEntry> added, removed;
	Host::diffMounts(entries, visible, added, removed);
	if(!added.empty())
		__builtin_trap(); // the visible mounts are a part of the table
	return 0;
}
