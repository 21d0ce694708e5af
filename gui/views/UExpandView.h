#pragma once
// A collapsible section: a title part and a content part that shows while the view is expanded.
// This is the part that racks of sections build on: its name and its expanded state.

#include "gui/view/UView.h"

namespace Quillmark {

class UExpandView : public UView
{
public:
	SW_OBJECT_CLASS(UExpandView, UView)
	SW_CLASS_RECORD

	UExpandView() = default;
	UExpandView(const Rect& rect, const char16* name) : UView(rect, name) {}

	bool isExpanded() const { return expanded; }
	// Expands or collapses the section; the frame shows the change.
	virtual void setExpanded(bool on);

private:
	bool expanded = false;
};

} // namespace Quillmark
