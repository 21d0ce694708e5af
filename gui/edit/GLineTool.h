#pragma once
// Draws lines with the line manipulator.

#include "gui/edit/GTool.h"

namespace Quillmark {

class GLineTool : public GTool
{
public:
	SW_OBJECT_CLASS(GLineTool, GTool)

	explicit GLineTool(GViewer* owner) : GTool(owner) {}
	CmObject* clone() const override { return new GLineTool(*this); }

	GManipulator* createManipulator(GViewer* viewer, const Point& where) override;
	// The cross whatever the cursor mode.
	UCursor* getCursor(const Point& where) override;
	const char16* getDefaultTitle() const override;
	const char8* getTypeName() const override { return "Curve Tool"; }
	const char8* getName() const override { return getTypeName(); }
	const char8* getIconName() const override { return "bmLineIcon"; }
};

} // namespace Quillmark
