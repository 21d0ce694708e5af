#pragma once
// What the list tests share: the headless fixture with the process clock driven by the headless
// controller's test clock, so that type-ahead pauses and drag timings follow the script.

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "core/ComponentContext.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/lists/UMatrixView.h"
#include "gui/app/UController.h"
#include "ui/platform/IWindowPeer.h"
#include "core/ProcessClock.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

// The process clock as the headless controller's clock tells it.
class ScriptedProcessClock : public Time::IProcessClock
{
public:
	explicit ScriptedProcessClock(Controller*& source) : source(source) {}
	int64 nanoseconds() override { return milliseconds() * 1000000; }
	int64 milliseconds() override { return source ? int64(source->now()) : 0; }
	uint32 processMilliseconds() override { return uint32(milliseconds()); }

private:
	Controller*& source;
};

class ListTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	}
	void TearDown() override
	{
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}

	ScriptedProcessClock clock{controller};
};

// A definition whose cells fill their rectangle with a colour of their row and column (except
// in the blank columns), that records what the view tells it and answers as told.
class GridDef : public UMatrixDef
{
public:
	static uint32 cellColor(int32 column, int32 row)
	{
		return 0xFF000000u | uint32((row * 37 + 20) % 200) << 16 | uint32((column * 70 + 40) % 250) << 8 | 0x80u;
	}

	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override
	{
		textColors[{column, row}] = device.getFont().getColor().toARGB();
		drawnCells++;
		if(blankColumns.count(column) == 0)
		{
			device.setBrush(GTK::Brush(GTK::Color(cellColor(column, row))));
			device.fillRect(cell);
		}
		return true;
	}
	bool cellClicked(const Rect& cell, int32 column, int32 row, int32 kind) override
	{
		log.push_back("clicked " + std::to_string(column) + "," + std::to_string(row) + " " + std::to_string(kind));
		return onClick ? onClick(cell, column, row, kind) : clickAnswer;
	}
	void cellPressed(int32 row, int32 column, bool hit) override
	{
		log.push_back("pressed " + std::to_string(row) + "," + std::to_string(column) + (hit ? " hit" : " miss"));
	}
	bool canFocusCell(int32 column, int32 row) override { return focusable; }
	bool getRowText(int32 row, String& text) override
	{
		if(row < 0 || row >= int32(rowTexts.size()))
			return false;
		text = rowTexts[size_t(row)].c_str();
		return true;
	}
	void beginDraw() override { rowsWalked = 0; }
	void rowDrawn() override { rowsWalked++; }
	void keyboardSelectsRow(int32 row) override { log.push_back("keyboard selects " + std::to_string(row)); }
	uint8 dragEntered(UI::IDragInfo*, int32 column, int32 row) override
	{
		log.push_back("drag " + std::to_string(column) + "," + std::to_string(row));
		return dropAnswer;
	}
	void dropped(UI::IDragInfo*, int32 column, int32 row) override
	{
		log.push_back("dropped " + std::to_string(column) + "," + std::to_string(row));
	}
	int32 notify(FMessage* message) override
	{
		log.push_back(std::string("message ") + message->getName());
		lastMessage = message;
		return messageAnswer;
	}
	void focusChanged(bool gained) override { log.push_back(gained ? "focus gained" : "focus lost"); }

	std::set<int32> blankColumns;
	std::map<std::pair<int32, int32>, uint32> textColors;
	std::vector<std::string> log;
	std::vector<std::u16string> rowTexts;
	std::function<bool(const Rect&, int32, int32, int32)> onClick;
	bool clickAnswer = false;
	bool focusable = true;
	uint8 dropAnswer = 0;
	int32 messageAnswer = 0;
	int32 drawnCells = 0;
	int32 rowsWalked = 0;
	IPtr<FMessage> lastMessage;
};

// Columns of the given widths, all visible, numbered from 0.
inline UColumnList* makeColumns(std::initializer_list<int32> widths, uint32 flags = 0)
{
	auto* list = new UColumnList(flags);
	for(int32 width : widths)
		list->addColumn(width, u"", 0, 0, nullptr, UColumnList::kNoMaximum);
	return list;
}

// A window of 300 × 200 with one list in it; the list's client is drawn with fixed colours.
class MatrixTest : public ListTest
{
protected:
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		if(window)
			window->closeAndRelease();
		window.reset();
		list = nullptr;
		ListTest::TearDown();
	}
	// A list at the rect (window coordinates) with the definition (the test keeps a reference)
	// and columns; rows of `rowHeight`.
	UMatrixView* makeList(const Rect& rect, uint64 style, std::initializer_list<int32> widths, int32 rows, int32 rowHeight = 20,
	                      int32 headerHeight = 0)
	{
		definition = owned(new GridDef);
		definition->addRef();
		auto* view = new UMatrixView(rect, style, definition.get(), makeColumns(widths), headerHeight);
		view->setSchemeProperties(properties);
		view->setRowHeight(rowHeight);
		view->setRowCount(rows);
		return view;
	}
	void openWith(UView* view, UWindow* host = nullptr)
	{
		window = host ? owned(host) : owned(new UWindow(Rect(100, 100, 400, 300), 0, u"list"));
		window->addView(view);
		window->open();
		platform = platformOf(*window);
		controller->flush();
	}
	UMatrixView* open(const Rect& rect, uint64 style, std::initializer_list<int32> widths, int32 rows, int32 rowHeight = 20)
	{
		list = makeList(rect, style, widths, rows, rowHeight);
		openWith(list);
		return list;
	}
	void redraw()
	{
		list->invalid();
		list->getClient()->invalid();
		controller->flush();
	}
	uint32 pixel(int32 x, int32 y) { return platform->pixelAt(x, y); }
	// The window point of a client point.
	Point inWindow(int32 x, int32 y)
	{
		Point point(x, y);
		list->getClient()->localToWindow(point);
		return point;
	}
	void press(int32 x, int32 y, int16 modifiers = 0)
	{
		const Point at = inWindow(x, y);
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, at.x, at.y, 0, modifiers);
		controller->postClick(platform, at.x, at.y, modifiers);
		controller->processAll();
	}
	std::vector<int32> selectedRows()
	{
		std::vector<int32> rows;
		for(int32 row = 0; row < list->getRowCount(); row++)
			if(list->isRowSelected(row))
				rows.push_back(row);
		return rows;
	}

	SchemeProperties properties = {{"backColor", "#FFFFFF"}, {"selectColor", "#0000FF"}, {"focusColor", "#00FF00"},
	                               {"lineColor1", "#FF0000"}, {"lineColor2", "#00FFFF"}, {"stripedRowColor", "#808080"}};
	IPtr<GridDef> definition;
	UMatrixView* list = nullptr;
	IPtr<UWindow> window;
	HeadlessWindow* platform = nullptr;
};

} // namespace Quillmark::HeadlessTesting
