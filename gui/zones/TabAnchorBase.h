#pragma once
// Where a tab zone puts its rows and its content: the first row along the top and the second
// along the bottom, or every row along the bottom. The anchor makes the content container and
// the row views on every rebuild of the zone and fills the rows with the items' controls.

#include "base/Rect.h"
#include "core/IReference.h"

namespace Quillmark {

class UView;

namespace CustomSettings {
class Item;
}

namespace ZoneViews {

class TabContainerView;
class TabController;
class TabZoneController;

class TabAnchorBase : public Core::ReferenceImpl<Core::IReference>
{
public:
	enum Kind : int32
	{
		kTop = 1,
		kBottom = 2
	};

	static constexpr int32 kFirstRowHeight = 22;
	static constexpr int32 kRowHeight = 20;
	// The room left of the content of a bottom anchor with two rows.
	static constexpr int32 kBottomRowIndent = 44;
	static constexpr uint32 kAttachAll = 0xf00;

	virtual int32 kind() const = 0;
	// One reference for the caller; null without zone view.
	virtual UView* createRodaridContainer(TabZoneController& zone) = 0;
	virtual UView* createRowView(TabController& tab) = 0;

	// "top" 1, "bottom" 2; null for anything else.
	static Core::ReferencePtr<TabAnchorBase> fromText(const char8* text);

	// A new row view over the rectangle, filled with the row's items.
	static UView* makeRowView(TabController& tab, const Rect& rect);
	static void fillRow(TabController& tab, TabContainerView& row);
	static void makeItemControl(TabController& tab, CustomSettings::Item& item, TabContainerView& row);

protected:
	// The zone's client rectangle at the origin; empty without zone view.
	static Rect zoneRect(const TabZoneController& zone);
	static bool secondRowHasItems(const TabZoneController& zone);
	static UView* makeContainer(TabZoneController& zone, Rect rect);
};

class TabAnchorTop : public TabAnchorBase
{
public:
	int32 kind() const override { return kTop; }
	UView* createRodaridContainer(TabZoneController& zone) override;
	UView* createRowView(TabController& tab) override;
};

class TabAnchorBottom : public TabAnchorBase
{
public:
	int32 kind() const override { return kBottom; }
	UView* createRodaridContainer(TabZoneController& zone) override;
	UView* createRowView(TabController& tab) override;
};

} // namespace ZoneViews
} // namespace Quillmark
