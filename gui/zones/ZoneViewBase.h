#pragma once
// The common base of the zone views that skins place ("plainzoneview", "tabzoneview"): one
// framed, focusable area of a window with its border and inset geometry, the shape drawers
// that paint its body and frame, the hilite plane of its sub-views, the mask plane of the mask
// views inside it, a scroller strategy and its part in the window's zone focus activation.

#include "core/IReference.h"
#include "core/WeakAddressRef.h"
#include "graphics/gtk/ComplexShape.h"
#include "gui/view/IViewHilitePlane.h"
#include "gui/view/UView.h"
#include "gui/zones/IZoneViewScrollerStrategy.h"
#include "gui/zones/MaskPlane.h"
#include "ui/context/Focusable.h"
#include "ui/context/ViewListeners.h"

#include <string>
#include <vector>

namespace Quillmark {

class FController;
class IFocusTarget;
class UScrollView;

namespace ZoneViews {

class ZoneViewBase;

// Style flags of the "borders", "style" and "inset" keywords.
enum ZoneStyleFlags : int32
{
	kBorderLeft = 0x1,
	kBorderRight = 0x2,
	kBorderTop = 0x4,
	kBorderBottom = 0x8,
	kBordersAll = 0xf,
	kWantsNoFocus = 0x10,
	kShowsNoFocus = 0x20,
	kInitialFocus = 0x40,
	kNoDefaultFocus = 0x80,
	kInsetReduced = 0x100,
	kNoHorizontalInset = 0x200
};

// Application colour ids of the zones.
enum ZoneColorIds : uint16
{
	kWindowBackgroundColorId = 3,
	kZoneFillColorId = 11,
	kFrameInactiveColorId = 13,
	kFrameActiveColorId = 15
};

// A drawer of one part of a zone (its rounded body, its frame): the outline is rebuilt from
// the zone's geometry when it is dirty.
class ShapeAsset : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	struct Style
	{
		uint32 strokeColor = 0;
		uint32 fillColor = 0;
		double lineWidth = 1.0;
		int32 drawMode = 3;
	};

	explicit ShapeAsset(ZoneViewBase* zone) : zone(zone) {}

	virtual Core::ReferencePtr<GTK::ComplexShape::ShapePoints> buildShape() = 0;
	virtual void configureRenderer(Style& style) = 0;
	// Drawers of one kind share a kind text: a zone keeps one drawer of each kind.
	virtual const char8* getKind() const = 0;

	void setDirty() { dirty = true; }
	bool isDirty() const { return dirty; }
	ZoneViewBase* getZone() const { return zone; }
	// Rebuilds a dirty outline, then draws it through a renderer set up by configureRenderer.
	void draw(GTK::IDevice& device, int32 mode);
	// The outline, rebuilt when dirty; null when there is none.
	GTK::ComplexShape::ShapePoints* currentShape();

protected:
	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> shape;
	bool dirty = true;
	ZoneViewBase* zone;
};

class ZoneViewBase : public UView,
                     public ViewHilitePlaneAdapter,
                     public MaskPlane,
                     public UI::ViewAdapter<UI::IViewListener>,
                     public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(ZoneViewBase, UView)

	ZoneViewBase(const Rect& frame, const char16* name, int32 styleFlags);
	// Geometry, style, focus id, hilite kind and the focus target; drawers, masks and the
	// sub-view list are the copy's own, and its strategy is a new one of the same kind.
	ZoneViewBase(const ZoneViewBase& other);
	~ZoneViewBase() override;

	// FUnknown of every face: the view's count.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	// ---- UView ----
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onKeyDown(const UKeyCode& key) override;
	UView* getFocusableView() override;
	UI::IFocusable* getFocusable() override { return this; }
	bool addView(UView* child) override;
	bool removeView(UView* child) override;
	bool onSized(const Rect& oldClient) override;
	void updateClientRect() override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	// A zone offers no bounds of its own.
	Rect getBounds() const override { return Rect(); }
	void onFocusPathChanged(bool on) override;
	using UView::addView;

	// ---- own ----
	// The window-coordinate strip along the right (0x20) or bottom (0x8) edge.
	virtual Rect getEdgeScrollerRect(int32 edgeFlags) const = 0;
	void focusGained() override { invalidateFocusFrame(); }
	void focusLost() override { invalidateFocusFrame(); }
	using UI::ViewAdapter<UI::IViewListener>::focusGained;
	using UI::ViewAdapter<UI::IViewListener>::focusLost;
	virtual std::string getFocusID() const { return {}; }
	virtual void auxiliaryCommand1() = 0;
	virtual void auxiliaryCommand2() = 0;
	virtual void selectNextItem() = 0;
	virtual void selectPreviousItem() = 0;
	// The sub-view's bounds in this zone's coordinates; false for null, an invisible view or
	// one without bounds.
	virtual bool getSubViewRect(UView* subView, Rect& out) const;
	const Rect& getInnerRect() const { return innerRect; }
	virtual void invalidateFocusFrame() = 0;
	// Invalidates the band between the frame bounds and the inner rectangle (frame coordinates).
	void invalidateRing(const Rect& inner);

	// ---- hilite plane ----
	void hiliteChanged(UView* view, int32 kind, bool on) override;
	void invalidateSubView(UView* view) override;
	void setCurrentHiliteKind(int32 kind) override;
	void drawHilite(GTK::PortDevice& port, UView* view, const Rect& updateRect) override;
	// The listed sub-views, empty without list.
	std::vector<UView*> getHiliteSubViews() const;

	// ---- mask plane ----
	bool getMaskRect(FUnknown* maskView, Rect& out) override;

	// ---- view listener ----
	// A listed sub-view went: it leaves the list.
	void viewRemoved(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override { viewRemoved(event); }

	// ---- strategy, focus target, drawers ----
	void setScrollerStrategy(IZoneViewScrollerStrategy* strategy);
	IZoneViewScrollerStrategy* getScrollerStrategy() const { return strategy.get(); }
	void setHScrollValue(Binding::Value* value);
	void setVScrollValue(Binding::Value* value);
	void setFocusTarget(IFocusTarget* target);
	IFocusTarget* getFocusTarget() const { return focusTarget.get(); }
	// The target's controller, null without target.
	FController* getTargetController() const;
	void applyFocusController();
	void releaseFocusController();
	void invalidateShapes();
	// Adds the drawer unless one of its kind is there; answers the zone's drawer of the kind.
	ShapeAsset* addShapeDrawer(ShapeAsset* drawer);
	void removeShapeDrawer(ShapeAsset* drawer);
	const std::vector<Core::ReferencePtr<ShapeAsset>>& getShapeDrawers() const { return shapeDrawers; }
	void drawShapes(GTK::IDevice& device, int32 mode);

	// ---- state ----
	int32 getStyleFlags() const { return styleFlags; }
	bool hasStyle(int32 bits) const { return (styleFlags & bits) != 0; }
	void setFocusIDText(const std::string& id) { focusId = id; }
	const std::string& getFocusIDText() const { return focusId; }
	bool isActivationInProgress() const { return activationInProgress; }
	void setActivationInProgress(bool on) { activationInProgress = on; }
	int32 getHorizontalInset() const { return horizontalInset; }
	int32 getVerticalInset() const { return verticalInset; }
	// 0xAARRGGBB: active (15) while the zone is its window's active zone and shows the focus,
	// else inactive (13); the fill is colour 11.
	uint32 getFrameColor() const;
	static uint32 getFillColor();

	// ---- searches ----
	static UScrollView* findScrollView(UView* start);
	static ZoneViewBase* findZoneByFocusID(UView* root, const std::string& id);
	static ZoneViewBase* findDefaultFocusZone(UView* root);

	// ---- keywords ----
	static int32 parseStyleFlags(const char8* text);
	static int32 parseBorderFlags(const char8* text);
	static int32 parseInsetFlags(const char8* text);
	static int32 parseScrollerFlags(const char8* text);

	// The name of the hilite sub-view list among the view attributes.
	static constexpr const char8* kHiliteListName = "HiliteSubViewArray";

protected:
	// "wants-no-focus" zones leave their hilite-plane duties undone.
	bool ignoresHilites() const { return hasStyle(kWantsNoFocus); }

private:
	class SubViewList;

	SubViewList* findSubViewList() const;
	SubViewList* makeSubViewList();
	void subViewRemoved(UView* subView);
	void dropSubViewList();
	void applyStyle();

	int32 horizontalBorder = 4;
	int32 verticalBorder = 4;
	int32 horizontalInset = 9;
	int32 verticalInset = 9;
	Rect innerRect;
	std::vector<Core::ReferencePtr<ShapeAsset>> shapeDrawers;
	int32 styleFlags = 0;
	Core::ReferencePtr<IZoneViewScrollerStrategy> strategy;
	Core::ReferencePtr<IFocusTarget> focusTarget;
	bool activationInProgress = false;
	std::string focusId;
};

} // namespace ZoneViews
} // namespace Quillmark
