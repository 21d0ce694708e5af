#pragma once
// The zone view of the skin tag "tabzoneview": a zone whose content is chosen with tabs. Its
// controller makes the rows, the content container and the selection; the view paints one
// outline that merges the body with the selected tabs, offers the controller's context menu
// on the tab handles and hands tab stepping to the controller.

#include "gui/zones/ZoneViewBase.h"

#include <set>

namespace Quillmark {

namespace AppUI {
class CreatorParams;
}

namespace ZoneViews {

class TabZoneController;

// The body: the inner rectangle's size at the origin, less 1, corner radius 3.
class TabZoneViewBaseShapeDrawer : public ShapeAsset
{
public:
	explicit TabZoneViewBaseShapeDrawer(ZoneViewBase* zone) : ShapeAsset(zone) {}

	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> buildShape() override;
	void configureRenderer(Style& style) override;
	const char8* getKind() const override { return "TabZoneViewBaseShapeDrawer"; }
};

// The body joined with the selected tab of the upper and of the lower row into one outline.
class TabZoneViewTabsShapeDrawer : public ShapeAsset
{
public:
	explicit TabZoneViewTabsShapeDrawer(ZoneViewBase* zone) : ShapeAsset(zone) {}

	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> buildShape() override;
	void configureRenderer(Style& style) override;
	const char8* getKind() const override { return "TabZoneViewTabsShapeDrawer"; }

	// The rectangles the outline is made of (zone client coordinates): body, upper and lower tab.
	struct Parts
	{
		Rect body;
		Rect upper;
		Rect lower;
	};
	// False when the zone has no outline of tabs.
	bool computeParts(Parts& parts) const;
};

class TabZoneView : public ZoneViewBase
{
public:
	SW_OBJECT_CLASS(TabZoneView, ZoneViewBase)

	// The controller gains a reference.
	TabZoneView(const Rect& frame, TabZoneController* controller, int32 styleFlags);
	// A copy has no controller: the original's drives the original's rows and content.
	TabZoneView(const TabZoneView& other);
	~TabZoneView() override;

	CmObject* clone() const override { return new TabZoneView(*this); }
	TabZoneController* getTabController() const { return controller.get(); }

	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override;
	int32 mouseDown(UI::MouseEvent& event) override;
	int32 mouseUp(UI::MouseEvent& event) override;
	bool addView(UView* child) override;
	using UView::addView;
	bool onSized(const Rect& oldClient) override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	void updateClientRect() override;
	bool attached(UView* parent) override;
	Rect getEdgeScrollerRect(int32 edgeFlags) const override;
	std::string getFocusID() const override;
	void auxiliaryCommand1() override {}
	void auxiliaryCommand2() override {}
	void selectNextItem() override;
	void selectPreviousItem() override;
	void invalidateFocusFrame() override;

	// ---- focusable face ----
	std::set<int32> getHandledNavigationCodes() const;
	int32 getFocusRingMode() const { return 1; }
	// 0: the ring follows the outline of the drawers.
	int32 getFocusOutline(Graphics::IGraphicsPathAccessor& path);

	// "tabzoneview" in the creator registry.
	static bool registerViewClass();
	// A new zone (one reference for the caller), or null for another kind of node, a node
	// without attributes, an unknown model or a missing controller.
	static UView* create(const AppUI::CreatorParams& params);

	// The button and modifier bits of the right-click that opens the tab menu.
	static constexpr uint8 kRightButton = 4;
	static constexpr uint32 kMenuBypassModifiers = 2 | 4;

private:
	// The context menu of a tab handle under the mouse; 0 handled, 1 not.
	int32 popupTabMenu(UI::MouseEvent& event);

	IPtr<TabZoneController> controller;
};

} // namespace ZoneViews
} // namespace Quillmark
