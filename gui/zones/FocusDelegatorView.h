#pragma once
// A view that stands for a zone elsewhere in its window: made the active zone, it activates
// the zone of its focus id instead.

#include "gui/view/UView.h"

#include <string>

namespace Quillmark::ZoneViews {

class ZoneViewBase;

class FocusDelegatorView : public UView
{
public:
	SW_OBJECT_CLASS(FocusDelegatorView, UView)

	FocusDelegatorView(const Rect& frame, const std::string& focusId);
	FocusDelegatorView(const FocusDelegatorView& other) = default;
	CmObject* clone() const override { return new FocusDelegatorView(*this); }

	// The zone of its window with its focus id; null without window.
	virtual ZoneViewBase* findTargetZone() const;
	void onFocusPathChanged(bool on) override;

	const std::string& getFocusID() const { return focusId; }

private:
	std::string focusId;
};

} // namespace Quillmark::ZoneViews
