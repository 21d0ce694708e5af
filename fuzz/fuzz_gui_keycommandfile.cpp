// Feeds outside bytes to the stored key assignments: as a "Key Commands" XML document and as
// "Key Commands.bin" records, onto a manager with a fixed command set and macros on. What the
// manager then holds is written as a tree, and as the key file's text, and each is read into a
// fresh manager with the same commands, which must end up with the same keys.
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "fuzz/FuzzKeyAssignments.h"
#include "gui/commands/GCommandManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

void registerCommands(GCommandManager& manager)
{
	manager.setMacrosEnabled(true);
	const UKeyCode cut(u'x', 0, UKeyCode::kControl);
	const UKeyCode copy(u'c', 0, UKeyCode::kControl);
	const UKeyCode close(u'w', 0, UKeyCode::kCommand);
	manager.addCommand("Edit", "Cut", u"Cut", &cut, nullptr);
	manager.addCommand("Edit", "Copy", u"Copy", &copy, nullptr);
	manager.addCommand("Edit", "Undo", u"Undo");
	manager.addCommand("Edit", "Trim", u"Trim", nullptr, "Old");
	manager.addCommand("File", "Close", u"Close", &close, nullptr);
	manager.addMacro("Mine", u"Mine");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	GCommandManager& manager = GCommandManager::instance();
	manager.setLocked(false);
	manager.removeAllCommands();
	registerCommands(manager);

	std::vector<uint8> bytes(data, data + size);
	{
		IPtr<FMemoryStream> stream = owned(new FMemoryStream(bytes.data(), int64(bytes.size())));
		FXmlArchive::loadObject(stream, "KeyCommands", &manager);
	}
	{
		IPtr<FMemoryStream> stream = owned(new FMemoryStream(bytes.data(), int64(bytes.size())));
		FNewArchive archive(stream, false);
		manager.read(archive);
	}

	Fuzz::checkAttributesRoundTrip(manager, registerCommands);
	return 0;
}
