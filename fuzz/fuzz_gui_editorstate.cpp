// Outside text as a stored editor state (XML attributes) given to a fixed editor of two units:
// first as its tool state, then as its units' view state. Whatever the text holds, the selected
// tool and every tool's option stay in range, and storing the state and restoring it into a
// fresh editor gives the same state back.
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "base/values/IntValue.h"
#include "files/FMemoryStream.h"
#include "gui/edit/GDrawTool.h"
#include "gui/edit/GEditController.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/edit/GLineTool.h"
#include "gui/edit/GSelectTool.h"
#include "gui/edit/GSizeTool.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

GTool* withOptions(GTool* tool, int32 count)
{
	for(int32 tag = 0; tag < count; tag++)
		tool->addOption(u"option", tag * 10, "", nullptr, std::string(1, char('a' + tag)));
	return tool;
}

// Units "first" (select with three options, line) and "second" (draw with two, size).
IPtr<GEditController> makeEditor()
{
	IPtr<GEditController> editor = owned(new GEditController);
	auto* first = new GEditUnitController;
	auto* second = new GEditUnitController;
	editor->addUnit(first);
	editor->addUnit(second);
	first->addTool(withOptions(new GSelectTool(nullptr, false), 3));
	first->addTool(new GLineTool(nullptr));
	second->addTool(withOptions(new GDrawTool(nullptr), 2));
	second->addTool(new GSizeTool(nullptr, 0));
	editor->setLinkedSelectTools(first->getTools().front()->getName(), second->getTools().front()->getName(), nullptr);
	editor->resetTools();
	return editor;
}

void check(GEditController& editor)
{
	const int32 count = editor.countTools(true);
	const int32 selected = editor.getToolValue()->getValue();
	if(selected < 0 || selected >= count || !editor.getSelectedTool())
		std::abort();
	CmLinkedList tools;
	editor.collectTools(tools, true);
	for(int32 index = 0; index < tools.count(); index++)
	{
		auto* tool = static_cast<GTool*>(tools.at(index));
		const int32 option = tool->getCurrentOptionIndex();
		if(tool->countOptions() > 0 ? (option < 0 || option >= tool->countOptions()) : option > 0)
			std::abort();
	}
}

IPtr<FAttributes> store(GEditController& editor)
{
	IPtr<FAttributes> state = owned(new FAttributes);
	editor.storeToolState(*state);
	editor.writeAttributes(*state);
	return state;
}

std::vector<uint8_t> asXml(FAttributes& state)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	{
		FXmlArchive archive(stream, FXmlArchive::kWrite);
		archive.writeAttributes("EditorState", state);
	}
	return std::vector<uint8_t>(stream->getData(), stream->getData() + stream->getSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<uint8_t> copy(data, data + size);
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(copy.data(), int64(copy.size())));
	IPtr<FAttributes> tree = owned(new FAttributes);
	{
		FXmlArchive archive(stream, FXmlArchive::kRead);
		if(!archive.readAttributes("EditorState", *tree))
			return 0;
	}
	IPtr<GEditController> editor = makeEditor();
	editor->restoreToolState(*tree);
	editor->readAttributes(*tree);
	check(*editor);

	IPtr<FAttributes> stored = store(*editor);
	IPtr<GEditController> again = makeEditor();
	again->restoreToolState(*stored);
	again->readAttributes(*stored);
	check(*again);
	if(asXml(*store(*again)) != asXml(*stored))
		std::abort();
	return 0;
}
