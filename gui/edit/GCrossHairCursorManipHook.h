#pragma once
// A hook that shows the cross-hair lines of the manipulator's viewer (the nearest viewer that
// holds its view) while the gesture runs, and hides them at the end when it showed them.

#include "gui/edit/GManipulationHook.h"

namespace Quillmark {

class GCrossHairCursorManipHook : public GManipulationHook
{
public:
	SW_OBJECT_CLASS(GCrossHairCursorManipHook, GManipulationHook)

	GCrossHairCursorManipHook(bool horizontalLine, bool verticalLine);

	CmObject* clone() const override { return new GCrossHairCursorManipHook(*this); }
	void onManipulation(GManipulator* manipulator, const Point& point) override;
	int32 getHookType() const override { return 0; }

private:
	uint8 shownByHook = 1;
	uint8 horizontalLine;
	uint8 verticalLine;
};

} // namespace Quillmark
