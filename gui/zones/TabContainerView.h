#pragma once
// One tab row of a tab zone: lays its item views out from left to right, some at their own
// width and the sharing ones splitting what is left in proportion to their wishes.

#include "gui/view/UView.h"
#include "ui/context/ViewListeners.h"

#include <vector>

namespace Quillmark::ZoneViews {

class TabContainerView : public UView, public UI::ViewAdapter<UI::IViewListener>
{
public:
	SW_OBJECT_CLASS(TabContainerView, UView)

	enum Mode : uint8
	{
		kFixed = 1,   // keeps its preferred width
		kSharing = 2, // takes its share of the free width, at most its preferred width
	};

	struct Entry
	{
		UView* view = nullptr; // a child; listened to
		int32 width = 0;       // preferred size, measured on attach
		int32 height = 0;
		float share = 0;
		uint8 mode = kFixed;
	};

	explicit TabContainerView(const Rect& frame);
	~TabContainerView() override;

	CmObject* clone() const override { return nullptr; }

	// Takes the caller's reference on the view; nothing for null.
	void addItem(UView* view, uint8 mode);
	UView* findChild(uint64 uiId) const;
	const std::vector<Entry>& getEntries() const { return entries; }

	bool attached(UView* parent) override;
	bool onSized(const Rect& oldClient) override;
	void viewRemoved(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;

	void measure();
	void layout();

private:
	void forget(uint64 uiId);

	std::vector<Entry> entries;
};

} // namespace Quillmark::ZoneViews
