#pragma once
// The plain layouter with a re-entrancy guard.

#include "gui/app/ULayouter.h"

namespace Quillmark {

class UStandardLayouter : public ULayouter
{
public:
	SW_OBJECT_CLASS(UStandardLayouter, ULayouter)

	// When busy nothing happens and the answer is false; else the view takes the rectangle's
	// size and the rectangle's lower-right corner follows the size the view accepted.
	bool layout(UView* view, Rect& rect) override;
	// Each view from this one up to the first fixed-size view (or the top) fits its content.
	bool fitUpwards(UView* view) override;
	FObject* newGuard() override;
	// A depth rather than a flag: a nested operation ending must not clear the outer one's
	// busy state.
	bool isBusy() const override { return busyDepth > 0; }

	void enterBusy() { busyDepth++; }
	void leaveBusy()
	{
		if(busyDepth > 0)
			busyDepth--;
	}

private:
	int32 busyDepth = 0;
};

} // namespace Quillmark
