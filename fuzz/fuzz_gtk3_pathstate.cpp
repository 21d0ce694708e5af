// Reads outside bytes as the saved filter choice of a file chooser, for opening and for saving
// choosers over a small type list. A valid state written back reads as the same state.
#include "platform/gtk3/Gtk3PathBrowser.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;
using namespace Quillmark::UI::Platform::Gtk3;

namespace {

class PathStateFuzzTypes : public IFileTypeArray
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	int32 getCount() override { return 3; }
	tresult getEntry(int32 index, FileTypeEntry& entry) override
	{
		static const std::u16string extensions[] = {u"wav", u"aif", u""};
		if(index < 0 || index >= 3)
			return ResultInvalidArgument;
		entry = FileTypeEntry();
		const std::u16string& text = extensions[index];
		entry.dosType = {text.c_str(), uint32(text.size())};
		return ResultOk;
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	PathStateFuzzTypes types;
	for(bool saving : {false, true})
	{
		PathBrowserState state = readPathBrowserState(data, size, &types, saving);
		if(!state.valid)
			continue;
		std::vector<uint8> again = writePathBrowserState(state.tag, state.disclosed, &types);
		if(again.empty())
			continue;
		PathBrowserState reread = readPathBrowserState(again.data(), again.size(), &types, saving);
		if(!reread.valid || reread.disclosed != state.disclosed)
			__builtin_trap();
		// A stored extension finds the first entry that has it; the empty one is entry 2.
		if(state.tag >= 0 && reread.tag != state.tag)
			__builtin_trap();
	}
	return 0;
}
