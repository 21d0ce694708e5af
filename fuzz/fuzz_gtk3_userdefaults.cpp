// Feeds the user-defaults reader the input as a settings file: reading must return, keep to
// its limits, and what it keeps must survive being written and read again unchanged.

#include "platform/gtk3/Gtk3UserDefaults.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quillmark::UI::Platform::Gtk3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const auto entries = Gtk3UserDefaults::parse(reinterpret_cast<const char*>(data), size);
	if(entries.size() > Gtk3UserDefaults::kMaxEntries)
		std::abort();
	for(const auto& [key, value] : entries)
		if(key.empty() || key.size() > Gtk3UserDefaults::kMaxKeyBytes || value.size() > Gtk3UserDefaults::kMaxValueBytes)
			std::abort();
	const std::string written = Gtk3UserDefaults::format(entries);
	if(Gtk3UserDefaults::parse(written.data(), written.size()) != entries)
		std::abort();
	return 0;
}
