#pragma once
// Scrolling by a scroll view inside the zone: the strategy gives it overlay bars that show
// only while needed, in the directions the zone's "scrollers" keywords name.

#include "core/WeakAddressRef.h"
#include "gui/zones/IZoneViewScrollerStrategy.h"
#include "ui/context/ViewListeners.h"

#include <atomic>

namespace Quillmark {

class UScrollView;

namespace ZoneViews {

class ZoneViewScrollerOverlayStrategy : public Core::ReferenceImpl<IZoneViewScrollerStrategy, std::atomic<int>>,
                                        public UI::ViewAdapter<UI::IViewListener>
{
public:
	explicit ZoneViewScrollerOverlayStrategy(int32 flags) : flags(flags) {}
	~ZoneViewScrollerOverlayStrategy() override;

	void attach(ZoneViewBase* zone) override { this->zone = zone; }
	void detach(ZoneViewBase*) override { zone = nullptr; }
	// Only while serving a zone; the view or the scroll view inside it.
	void bindScrollView(UView* view) override;
	bool addChild(ZoneViewBase*, UView*) override { return false; }
	bool removeChild(UView*) override { return false; }
	void zoneAttached() override;
	void zoneRemoved() override { bindScrollView(nullptr); }
	void zoneSized() override {}
	void setHScrollValue(Binding::Value*) override {}
	void setVScrollValue(Binding::Value*) override {}
	void setHScrollBar(UControl*) override {}
	void setVScrollBar(UControl*) override {}
	// The scroll view handles its own wheel.
	int32 handleWheel(FMessage*) override { return 0; }
	int32 getFlags() const override { return flags; }
	IZoneViewScrollerStrategy* cloneStrategy() const override { return new ZoneViewScrollerOverlayStrategy(flags); }

	// The bound scroll view or its window went.
	void viewRemoved(const UI::ViewEvent& event) override;

	UScrollView* getScrollView() const { return scrollView; }
	// Null once the window died.
	UView* getScrollViewWindow() const;

private:
	void unbind();

	ZoneViewBase* zone = nullptr;
	UScrollView* scrollView = nullptr;
	UView* window = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> windowGuard;
	int32 flags;
};

} // namespace ZoneViews
} // namespace Quillmark
