/*
 * Supplies the line tool's title, its cursor and, given a viewer, a new line manipulator starting
 * at the point.
 */
#include "gui/edit/GLineTool.h"

#include "components/TranslatedString.h"
#include "graphics/UCursor.h"
#include "gui/edit/GLineManipulator.h"
#include "gui/trees/GViewer.h"

namespace Quillmark {

const char16* GLineTool::getDefaultTitle() const
{
	// Built on the first call and kept, so the returned pointer does not depend on a local.
	static const TranslatedString title(u"Line", "GTool");
	return title;
}

GManipulator* GLineTool::createManipulator(GViewer* viewer, const Point& where)
{
	return viewer ? new GLineManipulator(viewer, where) : nullptr;
}

UCursor* GLineTool::getCursor(const Point& where)
{
	return UCursor::getNamedCursor("cross");
}

} // namespace Quillmark
