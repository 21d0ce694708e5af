#pragma once
// A container for content that wraps: its client area is as wide as its parent's frame and as
// tall as its lowest open child.

#include "gui/controls/UContainer.h"

namespace Quillmark {

class UWordWrapContainer : public UContainer
{
public:
	SW_OBJECT_CLASS(UWordWrapContainer, UContainer)
	SW_CLASS_RECORD

	// Attached left, top and right: the parent's autosizing stretches the width only.
	UWordWrapContainer(const Rect& rect = Rect(), const char16* name = nullptr);

	// The client area ends at the lowest open child.
	void fitHeightToChildren();

	bool finishCreation() override;
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;
};

} // namespace Quillmark
