#pragma once
// The container view whose children the user may resize along the gaps of its layout. This is
// the part that other views build on: construction and the class tests; a container is not
// cloned.

#include "gui/view/UView.h"

namespace Quillmark {

class UContainer : public UView
{
public:
	SW_OBJECT_CLASS(UContainer, UView)
	SW_CLASS_RECORD

	UContainer() = default;
	UContainer(const Rect& rect, const char16* name) : UView(rect, name) {}

	CmObject* clone() const override { return nullptr; }
};

} // namespace Quillmark
