/*
 * Sets up freehand drawing: the tool supplies the pencil cursor and, for each press, a direct
 * manipulator, which gets a cross-hair hook on request.
 */
#include "gui/edit/GDrawTool.h"

#include "components/TranslatedString.h"
#include "graphics/UCursor.h"
#include "gui/edit/GCrossHairCursorManipHook.h"
#include "gui/edit/GDirectManipulator.h"
#include "gui/trees/GViewer.h"

namespace Quillmark {

GDrawTool::GDrawTool(GViewer* owner) : GTool(owner)
{
	setSelectionModes(1);
	setCrossHair(true);
}

const char16* GDrawTool::getDefaultTitle() const
{
	static const TranslatedString title(u"Draw", "GTool");
	return title;
}

const char16* GDrawTool::getTitle() const
{
	// An empty custom title, which is also what setTitle(nullptr) leaves, brings the translated
	// default back.
	return customTitle.isEmpty() ? getDefaultTitle() : customTitle.text16();
}

GManipulator* GDrawTool::createManipulator(GViewer* viewer, const Point& where)
{
	if(!viewer)
		return nullptr;
	auto* manipulator = new GDirectManipulator(viewer, where, 0, 0);
	// Both must agree: the viewer has to allow the cross-hair and the tool has to use it.
	if(viewer->crossHairAllowed() && usesCrossHair())
		manipulator->addHook(new GCrossHairCursorManipHook(true, true));
	return manipulator;
}

UCursor* GDrawTool::getCursor(const Point& where)
{
	return UCursor::getNamedCursor("pencil");
}

} // namespace Quillmark
