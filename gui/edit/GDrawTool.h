#pragma once
// Draws objects directly where the mouse goes, with the cross-hair lines when the viewer shows
// them.

#include "base/String.h"
#include "gui/edit/GTool.h"

namespace Quillmark {

class GDrawTool : public GTool
{
public:
	SW_OBJECT_CLASS(GDrawTool, GTool)

	explicit GDrawTool(GViewer* owner);
	CmObject* clone() const override { return new GDrawTool(*this); }

	GManipulator* createManipulator(GViewer* viewer, const Point& where) override;
	// The pencil whatever the cursor mode.
	UCursor* getCursor(const Point& where) override;
	const char16* getDefaultTitle() const override;
	const char16* getTitle() const override;
	void setTitle(const char16* title) override { customTitle = String(title ? title : u""); }
	const char8* getTypeName() const override { return "Draw Tool"; }
	const char8* getName() const override { return getTypeName(); }
	const char8* getIconName() const override { return "penIcon"; }
	bool getSpareFlagB() const override { return true; }

private:
	String customTitle;
};

} // namespace Quillmark
