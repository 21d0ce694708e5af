#pragma once
// How a zone view scrolls its content: the zone hands its children, its attach, removal and
// size changes and its wheel messages to one strategy chosen from its "scrollers" keywords.

#include "base/Types.h"
#include "core/IReference.h"

namespace Quillmark {

class FMessage;
class UControl;
class UView;

namespace Binding {
class Value;
}

namespace ZoneViews {

class ZoneViewBase;

// "scrollers" keyword flags.
enum ScrollerFlags : int32
{
	kScrollerOverlay = 0x1,
	kScrollerBottomEdge = 0x8,
	kScrollerRightEdge = 0x20,
	kScrollerBottomEdgeAuto = 0x80,
	kScrollerRightEdgeAuto = 0x200,
	kScrollerResizeContentWidth = 0x400,
	kScrollerResizeContentHeight = 0x800,
	kScrollerOneDirection = 0x1000,
	// Any bar: the default strategy then puts the zone's children into a clipper.
	kScrollerAnyBar = kScrollerBottomEdge | kScrollerRightEdge | kScrollerBottomEdgeAuto | kScrollerRightEdgeAuto
};

class IZoneViewScrollerStrategy : public Core::IReference
{
public:
	virtual void attach(ZoneViewBase* zone) = 0;
	virtual void detach(ZoneViewBase* zone) = 0;
	virtual void bindScrollView(UView* view) = 0;
	// Asked before the zone adds or removes a child: true when the strategy did it.
	virtual bool addChild(ZoneViewBase* zone, UView* child) = 0;
	virtual bool removeChild(UView* child) = 0;
	virtual void zoneAttached() = 0;
	virtual void zoneRemoved() = 0;
	virtual void zoneSized() = 0;
	virtual void setHScrollValue(Binding::Value* value) = 0;
	virtual void setVScrollValue(Binding::Value* value) = 0;
	// For code that hands in ready-made bars: the control's value becomes the scroll value.
	virtual void setHScrollBar(UControl* control) = 0;
	virtual void setVScrollBar(UControl* control) = 0;
	// 1 when handled.
	virtual int32 handleWheel(FMessage* message) = 0;
	virtual int32 getFlags() const = 0;
	// A new strategy of the same kind and flags, attached to nothing (a copied zone's own).
	virtual IZoneViewScrollerStrategy* cloneStrategy() const = 0;
};

} // namespace ZoneViews
} // namespace Quillmark
