#pragma once
// Resizes the object under the mouse with the size manipulator. Its size mode names the edges
// that may be dragged (1 left, 2 top, 4 right, 8 bottom); only those bits choose the cursor.

#include "gui/edit/GTool.h"

namespace Quillmark {

class GSizeTool : public GTool
{
public:
	SW_OBJECT_CLASS(GSizeTool, GTool)

	GSizeTool(GViewer* owner, int32 sizeMode);
	CmObject* clone() const override { return new GSizeTool(*this); }

	// Null without a selection or without an object under the mouse; an unselected object
	// becomes the only selected one first.
	GManipulator* createManipulator(GViewer* viewer, const Point& where) override;
	// The edge the mouse is nearest to along each axis the mode allows: horizontal or vertical
	// arrows for one edge, the plain arrow for corners and everywhere else.
	UCursor* getCursor(const Point& where) override;
	const char16* getDefaultTitle() const override;
	const char8* getName() const override { return "Size Tool"; }
	const char8* getIconName() const override { return "bmTrimIcon"; }

	int32 getSizeMode() const { return sizeMode; }

private:
	int32 sizeMode;
};

} // namespace Quillmark
