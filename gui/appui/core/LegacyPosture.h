#pragma once
// The posture of a control in an old skin's row: old skins put their controls side by side in a
// "PostureRowLegacy" view and let each control take its place in the row from its touching
// neighbours. The row's product views are collected once into a process-wide cache.

#include "base/Rect.h"
#include "base/Types.h"
#include "ui/context/ViewListeners.h"

#include <vector>

namespace Quillmark {
class UView;
}

namespace Quillmark::AppUI::Postures::Legacy {

// 0 outside a row or without a touching neighbour; else "row" with "left", "right" and "fence".
uint16 computePosture(UView* view);

// The current row and the product views below it, in child order, in row coordinates. It
// listens to the row and to every entry's view: any of them leaving or going away empties it,
// so it never touches a view that no longer exists.
class PosturePrevNextCache : public UI::ViewAdapter<>
{
public:
	struct Entry
	{
		UView* view; // not owned
		Rect rect;
		uint32 classHash;
		bool spacer;
	};

	// Made on first use, null once destroyed at exit.
	static PosturePrevNextCache* instance();
	~PosturePrevNextCache() override;

	uint16 computePosture(UView* view);
	UView* getRow() const { return row; }
	const std::vector<Entry>& getEntries() const { return entries; }
	// Stops listening and forgets row and entries.
	void clear();

	// Any event of the row, and the removal or end of any view listened to, empty the cache.
	void viewOpened(const UI::ViewEvent& event) override { heard(event); }
	void viewClosed(const UI::ViewEvent& event) override { heard(event); }
	void focusGained(const UI::ViewEvent& event) override { heard(event); }
	void focusLost(const UI::ViewEvent& event) override { heard(event); }
	void viewShown(const UI::ViewEvent& event) override { heard(event); }
	void viewHidden(const UI::ViewEvent& event) override { heard(event); }
	void viewSized(const UI::ViewEvent& event) override { heard(event); }
	void viewMoved(const UI::ViewEvent& event) override { heard(event); }
	void viewAttached(const UI::ViewEvent& event) override { heard(event); }
	void viewRemoving(const UI::ViewEvent&) override { clear(); }
	void viewRemoved(const UI::ViewEvent&) override { clear(); }
	void viewDestroyed(const UI::ViewEvent&) override { clear(); }

private:
	PosturePrevNextCache() = default;
	void collect(UView* parent, int32 dx, int32 dy);
	void heard(const UI::ViewEvent& event);

	UView* row = nullptr;
	std::vector<Entry> entries;
	// The views listened to: the row and each entry's view.
	std::vector<UView*> watched;
};

} // namespace Quillmark::AppUI::Postures::Legacy
