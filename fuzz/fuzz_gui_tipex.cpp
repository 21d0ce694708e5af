// Feeds outside bytes to the "tipex.xml" reader: whatever items it keeps are looked up by their
// IDs and given to the tip view's controller, which asks for their conditions.
#include "base/CmHashTable.h"
#include "files/FMemoryStream.h"
#include "gui/controls/UTipExController.h"
#include "gui/controls/UTipExItem.h"
#include "gui/controls/UTipexXmlHandler.h"

#include <cstdint>
#include <memory>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size > (1 << 20))
		return 0;
	FMemoryStream input(const_cast<uint8_t*>(data), int64(size));
	CmHashTable table(10);
	table.setOwnership(CmContainer::kOwned);
	String error;
	UTipexXmlHandler::read(&input, table, error);
	std::unique_ptr<CmIterator> iterator(table.newIterator());
	while(iterator && !iterator->done())
	{
		auto* item = static_cast<UTipExItem*>(iterator->next());
		IPtr<UTipExItem> key = owned(new UTipExItem(item->getID().c_str()));
		if(!table.find(key.get()))
			__builtin_trap();
		IPtr<UTipExController> controller = owned(UTipExController::create(nullptr, item));
		for(const char8* condition : {"hasTitle", "hasBrief", "hasLink", "hasExansionBox", "other"})
			controller->getFlag(condition);
	}
	return 0;
}
