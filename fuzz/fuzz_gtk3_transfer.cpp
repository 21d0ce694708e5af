// Reads outside bytes as what a drop or another program's clipboard hands over: the first
// byte picks the target (uri-list, the private target, rich text, plain text), the rest is its
// data. Whatever it holds, the reader answers without crashing and names none of our objects.
#include "platform/gtk3/Gtk3Clipboard.h"
#include "platform/gtk3/Gtk3TransferData.h"

#include "base/IString.h"

#include <cstdint>
#include <string>

using namespace Quillmark;
using namespace Quillmark::UI::Platform::Gtk3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	const char* targets[] = {kTargetUriList, privateTargetName(), kTargetRtf, kTargetUtf8String};
	const std::string target = targets[data[0] % 4];
	const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

	const std::vector<std::string> paths = parseUriList(bytes.data(), bytes.size());
	if(paths.size() > kMaxUriListEntries)
		__builtin_trap();
	for(const std::string& path : paths)
		if(path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
			__builtin_trap();
	// What we write of the paths reads back as the same paths.
	const std::string again = makeUriList(paths);
	if(parseUriList(again.data(), again.size()) != paths)
		__builtin_trap();

	IPtr<Gtk3DataPackage> package = owned(Gtk3DataPackage::forTargets({{target, bytes}}));
	// No data source is offered here: a private target never yields an object.
	if(package->getObjectCount() != 0 || package->getObject(0))
		__builtin_trap();
	if(IString* text = package->getString())
		text->getText16();
	if(IString* rtf = package->getRTF())
		rtf->getText16();
	for(uint32 i = 0; i <= package->getFileCount(); ++i)
		package->getFile(i);
	package->getBitmap();
	return 0;
}
