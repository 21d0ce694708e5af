#pragma once
// Lights a control up for a moment when the keyboard reaches it: state bits of its product go
// on, and a 10 ms timer switches them off again once the blink duration has passed. An entry
// lives only while its bits are lit, so a lit control is let go as soon as it goes dark.

#include "base/FUnknown.h"
#include "base/Timer.h"
#include "ui/context/ViewListeners.h"

#include <vector>

namespace Quillmark {

class UView;
class UViewCore;

namespace AppUI {

class IProduct;

namespace Helpers {

class FocusBlinker : public UI::ViewAdapter<UI::IViewListener>, public ITimerCallback
{
public:
	static constexpr uint32 kTimerPeriod = 10;
	// The dirty bit that has a blinked control redrawn.
	static constexpr uint16 kDirtyBlink = 0x040;

	struct Entry
	{
		IPtr<IProduct> product;
		UView* view = nullptr;
		// How view events name the view; null once the entry has finished.
		UViewCore* viewCore = nullptr;
		uint32 stateBits = 0;
		int64 deadline = 0;
	};

	static FocusBlinker& instance();
	// Any object that answers the product interface; others are not blinked.
	static void blink(FUnknown* control, uint32 stateBits);

	FocusBlinker() = default;
	~FocusBlinker() override;
	FocusBlinker(const FocusBlinker&) = delete;
	FocusBlinker& operator=(const FocusBlinker&) = delete;

	void add(FUnknown* control, uint32 stateBits);
	// The view leaves its window: its entry goes without switching the bits off.
	void viewRemoved(const UI::ViewEvent& event) override;
	void onTimer(Timer* timer) override;

	const std::vector<Entry>& getEntries() const { return entries; }
	bool isTimerRunning() const { return timer != nullptr; }

private:
	void removeFinished();

	std::vector<Entry> entries;
	IPtr<Timer> timer;
};

} // namespace Helpers
} // namespace AppUI
} // namespace Quillmark
