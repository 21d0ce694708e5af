#pragma once
// The zone view of the skin tag "plainzoneview": whatever views the skin puts inside it,
// framed by one rounded outline in the zone's frame colour.

#include "gui/zones/ZoneViewBase.h"

#include <string>

namespace Quillmark {

class IController;

namespace AppUI {
class CreatorParams;
}

namespace ZoneViews {

// The plain zone's outline: the inner rectangle less 1, corner radius 3.
class ZoneViewShapeDrawer : public ShapeAsset
{
public:
	explicit ZoneViewShapeDrawer(ZoneViewBase* zone) : ShapeAsset(zone) {}

	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> buildShape() override;
	void configureRenderer(Style& style) override;
	const char8* getKind() const override { return "ZoneViewShapeDrawer"; }
};

class PlainZoneView : public ZoneViewBase
{
public:
	SW_OBJECT_CLASS(PlainZoneView, ZoneViewBase)

	PlainZoneView(const Rect& frame, const char16* name, int32 styleFlags) : ZoneViewBase(frame, name, styleFlags) {}
	PlainZoneView(const PlainZoneView& other) = default;
	CmObject* clone() const override { return new PlainZoneView(*this); }

	void drawBackground(const Rect& updateRect) override;
	bool attached(UView* parent) override;
	Rect getEdgeScrollerRect(int32 edgeFlags) const override;
	std::string getFocusID() const override { return focusIdCopy; }
	void auxiliaryCommand1() override {}
	void auxiliaryCommand2() override {}
	void selectNextItem() override {}
	void selectPreviousItem() override {}
	void invalidateFocusFrame() override;

	void setFocusID(const std::string& id);

	// "plainzoneview" in the creator registry, with a node that keeps every attribute.
	static bool registerViewClass();
	// A new zone (one reference for the caller) from a view node; null for another kind of
	// node, a missing node or controller, or a node without attributes.
	static UView* create(const AppUI::CreatorParams& params);

private:
	std::string focusIdCopy;
};

} // namespace ZoneViews
} // namespace Quillmark
