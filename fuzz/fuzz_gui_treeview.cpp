// Decodes a tree of rows (depths, marks, expansion and texts) and a sequence of operations on it
// (filter texts, expanding and collapsing rows, marks, clicks and drags on the row views) from
// outside bytes and drives a tree view over the column tree context. After every step the laid
// out rows must match the rows' visible flags: visible rows open and stacked without gaps,
// hidden ones closed and empty.
#include "fuzz/FuzzInput.h"
#include "gui/lists/tree/CellView.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/lists/tree/DefaultColumnRenderer.h"
#include "gui/lists/tree/View.h"
#include "ui/context/UIEvents.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::TreeView;

namespace {

// Letters of the texts and filters, cases and scripts mixed so that folding matters.
constexpr char16 kAlphabet[] = u"abAB\u00e4\u00c4\u03c3\u03a3 x1";

std::u16string textOf(FuzzInput& input, size_t most)
{
	const size_t length = input.byte() % (most + 1);
	std::u16string text;
	for(size_t i = 0; i < length; i++)
		text.push_back(kAlphabet[input.byte() % (sizeof(kAlphabet) / sizeof(char16) - 1)]);
	return text;
}

std::vector<ColumnCellData> decodeCells(FuzzInput& input)
{
	const size_t count = input.byte() % 48;
	std::vector<ColumnCellData> cells(count);
	uint32 depth = 0;
	for(size_t i = 0; i < count; i++)
	{
		const uint8_t flags = input.byte();
		if(i == 0)
			depth = 0;
		else if(flags & 0x80)
			depth = input.byte() % 8; // may break the tree order: such vectors are refused
		else
			switch(flags & 3)
			{
			case 0: break;
			case 1: depth++; break;
			case 2: depth = depth > ((flags >> 4) & 3) ? depth - ((flags >> 4) & 3) - 1 : 0; break;
			default: depth = 0; break;
			}
		ColumnCellData& cell = cells[i];
		cell.depth = depth;
		cell.id = int32(i);
		cell.marked = (flags & 4) != 0;
		cell.expanded = (flags & 8) ? 0 : 1;
		cell.markable = (flags & 0x40) == 0;
		cell.texts.push_back({textOf(input, 6), u"tip"});
		if(flags & 0x20)
			cell.texts.push_back({textOf(input, 4), u""});
	}
	for(size_t i = 0; i < count; i++)
		cells[i].hasChildren = i + 1 < count && cells[i + 1].depth > cells[i].depth;
	return cells;
}

// The rows as laid out must follow the visible flags.
void checkLayout(View& view, ColumnTreeContext& context)
{
	if(uint32(view.getChildCount()) != context.getCellCount())
		__builtin_trap();
	int32 y = 0;
	for(int32 i = 0; i < view.getChildCount(); i++)
	{
		UView* row = view.getChild(i);
		const Rect& frame = row->getFrameRect();
		if(context.isCellVisible(uint32(i)))
		{
			if(!row->hasFlag(UView::kOpen) || frame.top != y || frame.getHeight() != context.getRowHeight(uint32(i)))
				__builtin_trap();
			y = frame.bottom;
		}
		else if(row->hasFlag(UView::kOpen) || !frame.isEmpty())
			__builtin_trap();
	}
	if(view.getHeight() != y)
		__builtin_trap();
}

UI::MouseEvent mouseAt(double x, double y)
{
	UI::MouseEvent event;
	event.position = {x, y};
	event.clickCount = 1;
	event.buttons = UI::MouseEvent::kLeftButton;
	return event;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FuzzInput input(data, size);
	auto context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
	const uint8_t setup = input.byte();
	context->setHierarchicalMarks((setup & 1) != 0);
	if(setup & 2)
		context->enableFocusTracking();
	if(setup & 4)
		context->enableHoverTracking();
	if(setup & 8)
		context->setDefaultRenderer(std::make_shared<DefaultColumnRenderer>(
		    std::vector<Column>{{Column::kCheckColumn, 20, false},
		                        {Column::kExpanderColumn, 20, true},
		                        {Column::kTextColumn, 100, true},
		                        {Column::kGapColumn, 10, false},
		                        {Column::kTextColumn, 60, false}},
		    -1));
	std::vector<ColumnCellData> cells = decodeCells(input);
	const bool wellFormed = context->setCells(std::move(cells));
	if(!wellFormed && context->getCellCount() != 0)
		__builtin_trap();
	context->showAll();
	IPtr<View> view = owned(View::create(Rect(0, 0, 240, 0), context.get()));
	checkLayout(*view, *context);
	const uint32 count = context->getCellCount();
	for(int32 step = 0; step < 64 && !input.empty(); step++)
	{
		const uint8_t op = input.byte();
		const uint32 row = count ? input.byte() % (count + 2) : input.byte(); // rows beyond the end included
		switch(op % 8)
		{
		case 0:
		{
			const std::u16string filter = textOf(input, 3);
			context->applyFilter(filter.empty() && (op & 0x10) ? nullptr : filter.c_str(), int64(filter.size()));
			break;
		}
		case 1: context->toggleExpanded(row); break;
		case 2: context->collapseAll(); break;
		case 3: context->expandAll(); break;
		case 4: context->setCellMark(row, (op & 0x10) != 0); break;
		case 5:
		case 6:
		{
			// A press and a release on the row view, with a drag between them.
			CellView* cell = view->getRowView(row);
			if(!cell)
				break;
			const double x = input.byte();
			UI::MouseEvent down = mouseAt(x, 5);
			cell->dispatchMouseDown(down);
			if(op % 8 == 6)
			{
				UI::MouseEvent drag = mouseAt(x, double(int8_t(input.byte())) * 3);
				drag.buttonDown = 1;
				context->onMouseDragged(row, cell->getClientBounds(), drag);
			}
			UI::MouseEvent up = mouseAt(x, 5);
			cell->dispatchMouseUp(up);
			break;
		}
		default: context->activateCell(row, int32(input.byte() % 6) - 1); break;
		}
		checkLayout(*view, *context);
	}
	return 0;
}
