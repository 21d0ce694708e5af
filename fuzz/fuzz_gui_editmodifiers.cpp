// Outside text as the stored edit modifiers (the "EditModifiers" document) read into a pool of
// two sets, and as the Edit History's stored column layout read into its controller, whose list
// is then drawn over a small history into an offscreen. Whatever the text holds, no set ends
// with two actions on the same keys, and the layout either stays or describes as many columns
// as it has types.
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "components/FGlobalDefaultPool.h"
#include "files/FMemoryStream.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GEditModifiers.h"
#include "gui/undo/GUndoManager.h"
#include "gui/undo/GUndoRedoController.h"
#include "gui/view/URenderWindow.h"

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

class Step : public GActionTarget
{
public:
	bool doAction() override { return true; }
	bool undoAction() override { return true; }
	bool redoAction() override { return true; }
};

// Three actions, the last one undone, so that every column has texts of both states to show.
// Kept for the process (never released, so that no exit-time order matters).
GUndoManager& history()
{
	static GUndoManager* made = [] {
		auto* manager = new GUndoManager;
		for(const char8* name : {"Move", "Size", "Rename"})
		{
			IPtr<GAction> action = owned(new GAction(nullptr, name));
			action->addTarget(new Step, false);
			manager->performAction(action, nullptr);
		}
		manager->undo();
		return manager;
	}();
	return *made;
}

void drawList(GUndoRedoController& controller)
{
	constexpr int32 kWidth = 400, kHeight = 200;
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kWidth, kHeight), 0, nullptr));
	window->addView(controller.createMatrixView(Rect(0, 0, kWidth, kHeight), 0x400018087ull));
	window->open();
	GTK::Bitmap canvas(kWidth, kHeight, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {kWidth, kHeight}});
	window->drawWindow(*device, all);
	window->closeAndRelease();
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
	// The pool keeps copies; the objects read are the caller's.
	IPtr<CmObject> columns = owned(tree->getObject("Columns"));
	IPtr<CmObject> tags = owned(tree->getObject("ColumnTags"));
	pool.setObject("UndoRedoControllerFuzz", "Columns", columns, 1);
	pool.setObject("UndoRedoControllerFuzz", "ColumnTags", tags, 1);
	IPtr<GUndoRedoController> controller = owned(new GUndoRedoController(&history(), nullptr, 0));
	controller->setStorageSuffix("Fuzz");
	controller->createColumns();
	if(controller->loadColumnState() && controller->getColumnCount() != controller->getColumnList()->getCount())
		std::abort();
	for(int32 column = 0; column < controller->getColumnCount(); column++)
		controller->getColumnType(column);
	// The desktop's UI context tells the controller when its list goes.
	if(FuzzHeadlessDesktop::setUpOnce())
		drawList(*controller);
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
