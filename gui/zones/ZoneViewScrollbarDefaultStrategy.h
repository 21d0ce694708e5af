#pragma once
// The zone's own scroll bars: along the bottom and right edges, always or while their value
// needs scrolling, with the zone's children in a clipper sized to the remaining area.

#include "base/CmObject.h"
#include "gui/view/UView.h"
#include "gui/zones/IZoneViewScrollerStrategy.h"

#include <atomic>

namespace Quillmark {

class UScrollView;

namespace ZoneViews {

// The zone's first child while a strategy with bars serves it.
class ZoneViewClipperView : public UView
{
public:
	SW_OBJECT_CLASS(ZoneViewClipperView, UView)
	explicit ZoneViewClipperView(const Rect& frame) : UView(frame, nullptr) {}
	CmObject* clone() const override { return new ZoneViewClipperView(*this); }
};

class ZoneViewScrollbarDefaultStrategy : public Core::ReferenceImpl<IZoneViewScrollerStrategy, std::atomic<int>>
{
public:
	explicit ZoneViewScrollbarDefaultStrategy(int32 flags);
	~ZoneViewScrollbarDefaultStrategy() override;

	void attach(ZoneViewBase* zone) override;
	void detach(ZoneViewBase* zone) override;
	void bindScrollView(UView*) override {}
	bool addChild(ZoneViewBase* zone, UView* child) override;
	bool removeChild(UView* child) override;
	void zoneAttached() override;
	void zoneRemoved() override {}
	void zoneSized() override {}
	void setHScrollValue(Binding::Value* value) override;
	void setVScrollValue(Binding::Value* value) override;
	void setHScrollBar(UControl* control) override;
	void setVScrollBar(UControl* control) override;
	int32 handleWheel(FMessage* message) override;
	int32 getFlags() const override { return flags; }
	IZoneViewScrollerStrategy* cloneStrategy() const override { return new ZoneViewScrollbarDefaultStrategy(flags); }

	// The zone's client bounds less the 10-unit strips of the bars that take room.
	Rect getContentRect() const;
	Rect getHScrollBarRect() const;
	Rect getVScrollBarRect() const;
	ZoneViewClipperView* getClipper() const;
	UView* getHScrollBar() const { return hBar; }
	UView* getVScrollBar() const { return vBar; }
	Binding::Value* getHScrollValue() const { return hValue; }
	Binding::Value* getVScrollValue() const { return vValue; }

private:
	// Dependent of both scroll values; embedded, so it does no counting.
	class Receiver : public CmObject
	{
	public:
		explicit Receiver(ZoneViewScrollbarDefaultStrategy* owner) : owner(owner) {}
		uint32 addRef() override { return 1000; }
		uint32 release() override { return 1000; }
		CmObject* clone() const override { return nullptr; }
		using CmObject::update;
		void update(CmObject* changed, int32 message) override;

		ZoneViewScrollbarDefaultStrategy* owner;
	};

	void updateBar(bool horizontal);
	void replaceValue(Binding::Value*& member, Binding::Value* value);
	void setBar(bool horizontal, UControl* control);

	Receiver receiver;
	ZoneViewBase* zone = nullptr;
	UView* hBar = nullptr;
	UView* vBar = nullptr;
	UScrollView* innerScrollView = nullptr;
	Binding::Value* hValue = nullptr;
	Binding::Value* vValue = nullptr;
	int32 flags;
};

} // namespace ZoneViews
} // namespace Quillmark
