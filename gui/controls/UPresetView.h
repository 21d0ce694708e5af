#pragma once
// A preset selector built in code: a framed preset option menu with "Store" and "Remove"
// buttons, wide (in one row) or compact (stacked), sized from the scheme's metrics.

#include "gui/controls/UPresetListValue.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UPresetOptionMenu;
class UScheme;

class UPresetView : public UView
{
public:
	SW_OBJECT_CLASS(UPresetView, UView)

	static constexpr int32 kStoreTag = 1000;
	static constexpr int32 kRemoveTag = 1001;

	// An empty view.
	UPresetView();
	// A value in object mode for the target and the global pool's list of the name.
	UPresetView(const Point& origin, CmObject* target, const char16* listName, bool wide);
	// Uses the value (the option menu holds it).
	UPresetView(const Point& origin, UPresetListValue* value, bool wide);
	// A copy starts without a menu: the original's lies in the original's tree.
	UPresetView(const UPresetView& other);
	CmObject* clone() const override { return new UPresetView(*this); }

	using UView::update;
	void update(CmObject* changed, int32 message) override;

	// The view's size in the scheme's metrics.
	static Point sizeFor(bool wide, const UScheme& scheme);

	UPresetOptionMenu* getPresetMenu() const { return presetMenu; }

private:
	void build(UPresetListValue* value, bool wide);
	UPresetListValue* menuValue() const;

	UPresetOptionMenu* presetMenu = nullptr;
};

} // namespace Quillmark
