// Files dropped on the desktop go to the application object, which says which it can open.

#include "gui/app/UDesktop.h"

#include "base/IString.h"
#include "base/String.h"
#include "files/FPath.h"
#include "files/IPath.h"
#include "gui/app/UApplication.h"
#include "ui/context/UIEvents.h"
#include "ui/platform/IDataSource.h"

#include <functional>

namespace Quillmark {

namespace UDesktopDropsDetail {

// Calls visit with every path the drag carries, in order, until it answers false.
void visitDraggedFiles(UI::IDragInfo* data, const std::function<bool(const String&)>& visit)
{
	if(!data)
		return;
	UI::DragDetails details;
	data->getDragInfo(details);
	IDataSource* source = details.data;
	if(!source || !source->hasFiles())
		return;
	const uint32 count = source->getFileCount();
	for(uint32 index = 0; index < count; ++index)
	{
		FUnknown* file = source->getFile(index);
		if(!file)
			continue;
		// A path object, or (on platforms that carry them so) the path as text.
		String text;
		IPath* path = nullptr;
		IString* string = nullptr;
		if(file->queryInterface(IPath::iid, reinterpret_cast<void**>(&path)) == ResultOk && path)
		{
			IPtr<IPath> held = owned(path);
			if(!getPathText(path, text))
				continue;
		}
		else if(file->queryInterface(IString::iid, reinterpret_cast<void**>(&string)) == ResultOk && string)
		{
			IPtr<IString> held = owned(string);
			const char16* units = string->getText16();
			if(!units)
				continue;
			text.assign(units);
		}
		else
			continue;
		if(!visit(text))
			return;
	}
}

} // namespace UDesktopDropsDetail

bool UDesktop::onDragEnter(UI::IDragInfo*)
{
	return true;
}

bool UDesktop::onDragLeave(UI::IDragInfo*)
{
	return true;
}

bool UDesktop::onDragMove(UI::IDragInfo* data)
{
	return canAcceptDrop(data);
}

bool UDesktop::canAcceptDrop(UI::IDragInfo* data)
{
	UApplication* application = UApplication::getApplication();
	if(!application)
		return false;
	bool accepted = false;
	UDesktopDropsDetail::visitDraggedFiles(data, [&](const String& path) {
		accepted = application->canOpenFile(path);
		return !accepted;
	});
	return accepted;
}

uint8 UDesktop::onDrop(UI::IDragInfo* data)
{
	UApplication* application = UApplication::getApplication();
	if(!application)
		return 0;
	bool opened = false;
	UDesktopDropsDetail::visitDraggedFiles(data, [&](const String& path) {
		opened = application->openFile(path, nullptr) || opened;
		return true;
	});
	return opened ? 2 : 0;
}

} // namespace Quillmark
