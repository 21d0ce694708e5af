#pragma once
// What the tree view's tests share: rows built from (depth, text) lists, a change-record log
// that stands in for the view, and a click log.

#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"
#include "ui/context/UIEvents.h"

#include <string>
#include <vector>

namespace Quillmark::TreeViewTesting {

struct RowSpec
{
	RowSpec(uint32 depth, std::u16string text, std::u16string tip = {})
	: depth(depth), text(std::move(text)), tip(std::move(tip))
	{
	}
	uint32 depth = 0;
	std::u16string text;
	std::u16string tip;
};

// Rows in order; a row is a parent when the next one is deeper. Ids are 100 + index.
inline std::vector<TreeView::ColumnCellData> makeRows(const std::vector<RowSpec>& specs)
{
	std::vector<TreeView::ColumnCellData> rows(specs.size());
	for(size_t i = 0; i < specs.size(); i++)
	{
		rows[i].depth = specs[i].depth;
		rows[i].texts.push_back({specs[i].text, specs[i].tip});
		rows[i].id = int32(100 + i);
		rows[i].hasChildren = i + 1 < specs.size() && specs[i + 1].depth > specs[i].depth;
	}
	return rows;
}

// Not counted: lives on the test's stack.
class ChangeLog : public TreeView::ITreeContextListener
{
public:
	int32 retain() override { return 1; }
	int32 release() override { return 1; }
	void onTreeContextChanged(const TreeView::TreeContextChange& change) override
	{
		changes.push_back(std::to_string(change.type) + ":" + std::to_string(change.row) + (change.flag ? "+" : ""));
	}
	std::vector<std::string> changes;
};

class ClickLog : public TreeView::IColumnCellClickListener
{
public:
	void onChange(const TreeView::ColumnCellClickEvent& event) override { events.push_back(event); }
	// "id row column type count mark" per event.
	std::vector<std::string> texts() const
	{
		std::vector<std::string> result;
		for(const TreeView::ColumnCellClickEvent& e : events)
			result.push_back(std::to_string(e.id) + " " + std::to_string(e.row) + " " + std::to_string(e.column) + " " +
			                 std::to_string(e.columnType) + " " + std::to_string(e.clickCount) + (e.marked ? " on" : " off"));
		return result;
	}
	std::vector<TreeView::ColumnCellClickEvent> events;
};

inline UI::MouseEvent mouseAt(double x, double y, uint8 clicks = 1)
{
	UI::MouseEvent event;
	event.position = {x, y};
	event.clickCount = clicks;
	event.buttons = UI::MouseEvent::kLeftButton;
	return event;
}

// The visible flags of the rows as "1"s and "0"s.
inline std::string visibility(const TreeView::ColumnTreeContext& context)
{
	std::string result;
	for(const TreeView::ColumnCellData& cell : context.getCells())
		result += cell.visible ? '1' : '0';
	return result;
}

inline std::string marks(const TreeView::ColumnTreeContext& context)
{
	std::string result;
	for(const TreeView::ColumnCellData& cell : context.getCells())
		result += cell.marked ? '1' : '0';
	return result;
}

} // namespace Quillmark::TreeViewTesting
