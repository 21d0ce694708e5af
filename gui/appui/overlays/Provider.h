#pragma once
// The overlay service: shows timed overlays over views (one per target view), hides them by id,
// by window or all at once, hides them all on Escape, keeps the framework's tool tips off while
// any is shown and runs the mouse tracker over them meanwhile.

#include "base/Timer.h"
#include "gui/app/IEventHandler.h"
#include "gui/appui/overlays/Overlay.h"
#include "ui/context/ViewListeners.h"

#include <vector>

namespace Quillmark::AppUI::Overlays {

class Provider
{
public:
	virtual ~Provider() = default;
	// The overlay's id; -1 when nothing was shown.
	virtual int64 show(const OverlayParams& params) = 0;
	// Starts hiding every open overlay whose own id or whose target view's id is the id.
	virtual void hide(int64 id) = 0;
	virtual void hideWindowOverlays(UWindow* window) = 0;
	virtual void hideAll() = 0;
};

class ProviderImpl : public Provider, public UI::ViewAdapter<UI::IViewListener>, public IEventHandler
{
public:
	static constexpr uint32 kTrackerPeriod = 25;

	ProviderImpl() = default;
	ProviderImpl(const ProviderImpl&) = delete;
	ProviderImpl& operator=(const ProviderImpl&) = delete;
	~ProviderImpl() override;

	int64 show(const OverlayParams& params) override;
	void hide(int64 id) override;
	void hideWindowOverlays(UWindow* window) override;
	void hideAll() override;

	// Open overlays in show order, each held, so that a caller may walk them while steps and
	// removals change the list.
	std::vector<IPtr<Overlay>> snapshot() const;
	bool isOpen(const Overlay* overlay) const;
	// The open overlay with that id, else null.
	Overlay* findOverlay(int64 id) const;
	int32 countOverlays() const { return int32(overlays.size()); }
	// What the tracker's hit test needs of each open overlay, in show order: the view it lies
	// in and its toast in that view's coordinates, kept beside the list so that a poll over many
	// overlays reads one array.
	struct HitRecord
	{
		Overlay* overlay = nullptr; // not held
		const UView* parent = nullptr;
		Rect toast;
		Point origin; // the overlay's top-left corner in the parent
	};
	const std::vector<HitRecord>& getHitRecords() const { return hitRecords; }
	// The overlay moved or changed its size.
	void overlayMoved(Overlay* overlay);
	bool isTracking() const { return trackerTimer != nullptr; }

	// Where new overlays come from: plain overlays, unless another source is installed (the
	// tests install one whose overlays record the tracker's notices). Null goes back.
	using OverlayFactory = Overlay* (*)(const OverlayParams& params);
	static void setOverlayFactory(OverlayFactory factory);

	void viewRemoved(const UI::ViewEvent& event) override;

	bool onKeyDown(const UKeyCode& key) override;
	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow*) override { return false; }
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyUp(const UKeyCode&) override { return false; }
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow*, bool) override {}
	void onApplicationActivate(bool) override {}

private:
	// Starts Hide on each listed overlay that the test picks and that is still open.
	template <class Test>
	void hideWhere(Test test);
	void lastOverlayGone();

	static HitRecord makeHitRecord(Overlay* overlay);

	std::vector<Overlay*> overlays; // in show order, not held
	std::vector<HitRecord> hitRecords; // one per overlay, in the same order
	IPtr<Timer> trackerTimer;
	bool savedShowTips = true;
	bool registered = false;
};

// The one provider.
ProviderImpl& getProvider();

} // namespace Quillmark::AppUI::Overlays
