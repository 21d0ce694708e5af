// Feeds outside bytes to a three-column list: the first byte picks a kept arrangement (an
// attribute set in the settings pool), the binary form (with the class versions the second byte
// names) or the attribute form; the list is then asked for edges, hits, visibility and a move.
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "components/FGlobalDefaultPool.h"
#include "files/FMemoryStream.h"
#include "gui/lists/UColumnList.h"

#include <cstdint>

using namespace Quillmark;

namespace {

class FuzzColumnArchive : public FNewArchive
{
public:
	FuzzColumnArchive(FStream* stream, int32 columnVersion, int32 listVersion)
	: FNewArchive(stream, false), columnVersion(columnVersion), listVersion(listVersion)
	{
	}
	int32 getClassVersion(const char8* className) override
	{
		return std::string(className ? className : "") == "UColumn" ? columnVersion : listVersion;
	}

private:
	int32 columnVersion, listVersion;
};

bool vetoFileLoads(FGlobalDefaultPool*)
{
	return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 2 || size > (1 << 20))
		return 0;
	static const bool vetoed = (FGlobalDefaultPool::setLoadHook(vetoFileLoads), true);
	(void)vetoed;
	FMemoryStream input(const_cast<uint8_t*>(data + 2), int64(size - 2));
	IPtr<UColumnList> list = owned(new UColumnList(0x1F));
	for(int32 width : {80, 120, 60})
		list->addColumn(width, u"", 20, 0, nullptr, 400);
	switch(data[0] % 3)
	{
	case 0:
	{
		FNewArchive archive(&input, false);
		IPtr<FAttributes> setup = owned(new FAttributes);
		if(setup->read(archive))
		{
			FGlobalDefaultPool::instance().setObject("FuzzColumns", UColumnList::kSetupEntry, setup);
			list->setSetupString("FuzzColumns");
			FGlobalDefaultPool::instance().removeDefaults("FuzzColumns");
		}
		break;
	}
	case 1:
	{
		FuzzColumnArchive archive(&input, data[1] % 3, (data[1] / 3) % 2);
		list->read(archive);
		break;
	}
	default:
	{
		FNewArchive archive(&input, false);
		IPtr<FAttributes> form = owned(new FAttributes);
		if(form->read(archive))
			list->readAttributes(*form);
		break;
	}
	}
	int32 left = 0, right = 0;
	for(int32 position = -1; position <= list->getCount(); position++)
		list->getColumnEdges(position, left, right);
	for(int32 x : {-1, 0, 79, 80, 259, 0x7FFFFFFF})
	{
		list->getColumnAt(x);
		list->getVisibleIndexAt(x);
	}
	list->getTotalWidth();
	BitSet visible;
	if(list->getVisibility(visible))
	{
		visible.clear(0);
		list->applyVisibility(visible);
	}
	list->moveColumn(0, list->getCount() - 1);
	list->getFirstShownVisibleIndex();
	list->setColumnWidth(list->visibleIndexToNumber(0), 0x7FFFFFFF);
	return 0;
}
