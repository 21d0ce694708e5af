#pragma once
// The exclusive group of older skins: an alternate view under its own name, which shows the
// child at its value's distance from the minimum and sizes itself and its parents to it.

#include "gui/views/UAlternateView.h"

namespace Quillmark::AppUI::Controls {

class ExclusiveGroupLegacy final : public UAlternateView
{
public:
	SW_OBJECT_CLASS(ExclusiveGroupLegacy, UAlternateView)

	static constexpr int32 kStyle = kResizeToChild | kResizeParents | kAlwaysActive;

	ExclusiveGroupLegacy(const Rect& rect, Binding::Value* value) : UAlternateView(rect, value, kStyle) {}
	CmObject* clone() const override { return nullptr; }
};

} // namespace Quillmark::AppUI::Controls
