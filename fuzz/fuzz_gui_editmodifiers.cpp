// Outside text as the stored edit modifiers (the "EditModifiers" document) read into a pool of
// two sets, and as the Edit History's stored column layout read into its controller. Whatever
// the text holds, no set ends with two actions on the same keys, and the layout either stays
// or describes as many columns as it has types.
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "components/FGlobalDefaultPool.h"
#include "files/FMemoryStream.h"
#include "gui/lists/UColumnList.h"
#include "gui/undo/GEditModifiers.h"
#include "gui/undo/GUndoRedoController.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Quillmark;

namespace {

IPtr<GEditModifiers> makeSet(const char8* name, std::initializer_list<std::pair<const char8*, int32>> actions)
{
	IPtr<GEditModifiers> set = owned(new GEditModifiers(name));
	for(const auto& [action, mask] : actions)
		set->setModifiers(action, mask);
	return set;
}

void readModifiers(FMemoryStream* stream)
{
	IPtr<GEditModifierPool> pool = owned(new GEditModifierPool);
	IPtr<GEditModifiers> tools = makeSet("Tools", {{"Copy", 2}, {"Constrain", 1}, {"Snap", 0}});
	IPtr<GEditModifiers> selections = makeSet("Selections", {{"Add", 5}, {"Toggle", 4}});
	tools->addRef();
	pool->add(tools);
	selections->addRef();
	pool->add(selections);
	FXmlArchive::loadObject(stream, "EditModifiers", pool);
	for(int32 index = 0; index < pool->count(); index++)
		if(pool->at(index)->hasConflicts())
			std::abort();
	if(tools->countActions() != 3 || selections->countActions() != 2)
		std::abort();
}

void readColumnState(FMemoryStream* stream)
{
	IPtr<FAttributes> tree = owned(new FAttributes);
	{
		FXmlArchive archive(stream, FXmlArchive::kRead);
		if(!archive.readAttributes("UndoRedoController", *tree))
			return;
	}
	FGlobalDefaultPool& pool = FGlobalDefaultPool::instance();
	pool.setObject("UndoRedoControllerFuzz", "Columns", tree->getObject("Columns"), 1);
	pool.setObject("UndoRedoControllerFuzz", "ColumnTags", tree->getObject("ColumnTags"), 1);
	IPtr<GUndoRedoController> controller = owned(new GUndoRedoController(nullptr, nullptr, 0));
	controller->setStorageSuffix("Fuzz");
	controller->createColumns();
	if(controller->loadColumnState() && controller->getColumnCount() != controller->getColumnList()->getCount())
		std::abort();
	for(int32 column = 0; column < controller->getColumnCount(); column++)
		controller->getColumnType(column);
	pool.setObject("UndoRedoControllerFuzz", "Columns", nullptr, 1);
	pool.setObject("UndoRedoControllerFuzz", "ColumnTags", nullptr, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	const uint8_t mode = data[0] % 2;
	std::vector<uint8_t> copy(data + 1, data + size);
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(copy.data(), int64(copy.size())));
	if(mode == 0)
		readModifiers(stream);
	else
		readColumnState(stream);
	return 0;
}
