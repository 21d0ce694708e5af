#pragma once
// A layouter object: lays out a view in a rectangle and fits views to their content up the
// parent chain, and can be kept busy so that nested requests are refused.

#include "base/FObject.h"
#include "base/Rect.h"

namespace Quillmark {

class UView;

class ULayouter : public FObject
{
public:
	SW_OBJECT_CLASS(ULayouter, FObject)

	virtual bool layout(UView* view, Rect& rect) = 0;
	virtual bool fitUpwards(UView* view) = 0;
	// An object (one reference for the caller) that keeps the layouter busy while it lives.
	virtual FObject* newGuard() = 0;
	virtual bool isBusy() const = 0;
};

} // namespace Quillmark
