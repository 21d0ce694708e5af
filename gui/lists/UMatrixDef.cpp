/*
 * Connects a list's data source to the view it serves. Colours, hit testing, row dragging and
 * in-place editing go from matrixView to its client, and colours on to the client's matrix scheme.
 * Any link of that chain may be null, so the methods test it first and fall back to a zero, a
 * default colour, row -1 or no action. Row dragging runs its own event loop and returns when the
 * drag is over, while editing prepares a value and an editor and hands both to the client.
 */
#include "gui/lists/UMatrixDef.h"

#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/UColor.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/controls/UScale.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/lists/UMtrxStandardFeedback.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/view/UScheme.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/GuardedPtr.h"

#include <algorithm>

namespace Quillmark {

UMatrixDef::UMatrixDef() = default;

UMatrixDef::UMatrixDef(const UMatrixDef& other) : CmObject(other), ISkinDependent() {}

UMatrixDef::~UMatrixDef() = default;

int32 UMatrixDef::getTextWidth(const char16* text, int32 style)
{
	UScheme* scheme = matrixView ? matrixView->getScheme() : nullptr;
	if(!scheme || !text)
		return 0;
	GTK::Font font(scheme->getFont(UMatrixView::kListFont));
	// Only the low eight bits of style reach the font; higher bits are dropped.
	font.setStyle(style & 0xFF);
	return font.getStringWidth(text);
}

void UMatrixDef::skinChanged()
{
	UMatrixClient* client = matrixView ? matrixView->getClient() : nullptr;
	if(!client)
		return;
	UMatrixScheme* scheme = client->getMatrixScheme();
	matrixView->setClientBackground(GTK::Brush(scheme ? scheme->getColor(UMatrixScheme::kBackColor) : UMatrixClient::defaultColor()));
}

void UMatrixDef::setColor(int32 index, const UColor& color)
{
	if(UMatrixScheme* scheme = matrixView && matrixView->getClient() ? matrixView->getClient()->getMatrixScheme() : nullptr)
		scheme->setColor(index, color);
}

void UMatrixDef::setColorByName(int32 index, const char8* name)
{
	GTK::Color color(GTK::kRedColor);
	if(name && UScheme::getCurrent(UScheme::getDefault())->findNamedColor(name, color))
		setColor(index, UColor(color));
}

const UColor& UMatrixDef::getColor(int32 index) const
{
	UMatrixScheme* scheme = matrixView && matrixView->getClient() ? matrixView->getClient()->getMatrixScheme() : nullptr;
	return scheme ? scheme->getColor(index) : UMatrixClient::defaultColor();
}

bool UMatrixDef::findCell(const Point& where, int32& column, int32& row, Rect& cell) const
{
	UMatrixClient* client = matrixView ? matrixView->getClient() : nullptr;
	if(client && client->findCell(where, column, row, cell))
		return true;
	// On a miss both indices are reset, whatever the client wrote to them, but cell is not, so it
	// means nothing after false.
	column = row = -1;
	return false;
}

bool UMatrixDef::trackRowDrag(int32 startRow, int32& targetRow)
{
	// Set before the early returns, so the caller gets a defined row even when no drag starts.
	targetRow = startRow;
	if(!matrixView || !matrixView->getClient())
		return false;
	// Events are served while the row moves: whatever they destroy, the loop keeps what it
	// uses and ends once the client has left its window.
	IPtr<UMatrixView> view(matrixView);
	IPtr<UMatrixClient> client(matrixView->getClient());
	IPtr<UMatrixDef> keep(this);
	GuardedPtr<UWindow> window(client->getWindow());
	if(!window)
		return false;
	UController& controller = UController::instance();

	Point mouse;
	client->getMouseLocation(mouse);
	const int32 startY = mouse.y;
	// Row count, row height and width are read once, so the whole drag works with the values from
	// its start.
	const int32 rows = view->getRowCount();
	const int32 height = view->getRowHeight();
	const int32 width = client->getWidth();
	IPtr<UOverlayView> marker = owned(new UOverlayView(Rect(0, startY - 2, width, startY + 2)));
	marker->setDrawFunc([](UOverlayView* overlay, GTK::PortDevice& port, const Rect&) {
		drawDropMarker(port, overlay->getClientBounds(), true);
	});
	client->addView(marker.get());
	IPtr<UScroller> scroller = owned(new UScroller(10));

	bool cancelled = false;
	while(true)
	{
		if(scroller->prepare(client))
			scroller->scroll();
		// Read after the scroll step, because the client's coordinates move with its content.
		client->getMouseLocation(mouse);
		// A height below 1 would divide by zero, so the start row stands in for it. The next line
		// also limits the row to the list: with 5 rows of height 20, y = 130 gives 6, then 4. An
		// empty list gives 0.
		int32 target = height < 1 ? startRow : std::clamp(mouse.y / height, 0, kMaxDragRow);
		target = std::clamp(target, 0, std::max(rows - 1, 0));
		targetRow = target;
		// The marker goes below the target row when the mouse is at or under its starting point,
		// and above it otherwise. With height 20 and target 3, that is y = 80 going down or y = 60
		// going up, and the 4 high marker starts 2 above it. The 64-bit product keeps tall lists
		// from overflowing before saturation.
		const int64 y = mouse.y >= startY ? int64(height) * (target + 1) : int64(height) * target;
		const int32 top = y < 3 ? 0 : saturateInt32(y - 2);
		marker->setRect(Rect(0, top, width, saturateInt32(int64(top) + 4)), true);
		// Tested ahead of the mouse buttons, so a cancel seen in the same pass as the release
		// still counts as a cancel.
		if(controller.checkUserCancel())
		{
			cancelled = true;
			break;
		}
		if(controller.getMouseButtons() == 0 || !controller.processEventOrMessages())
			break;
		if(!window || client->getWindow() != window.get() || !client->isAttached())
			break;
	}
	// Events served in the loop may already have taken the marker out of its parent.
	if(marker->getParent())
		marker->getParent()->removeView(marker.get());
	// A cancelled drag leaves the last target in targetRow, so the row is valid only when this
	// returns true.
	return targetRow != startRow && !cancelled;
}

// Takes over the editor passed in: it goes to the client, or is released here when there is no
// value or no client to edit with.
void UMatrixDef::beginValueEdit(Binding::Value* value, int32 tag, int32 state, const Rect& rect, UView* editor)
{
	UMatrixClient* client = matrixView ? matrixView->getClient() : nullptr;
	if(!value || !client)
	{
		if(editor)
			editor->release();
		return;
	}
	IPtr<Binding::Value> keepValue(value);
	// The class has two bases; the cast settles on the CmObject one, and the same pointer goes to
	// the value and to the client.
	FUnknown* listener = static_cast<CmObject*>(this);
	value->setListener(listener, tag, false);
	value->setValue(state);
	if(!editor)
	{
		// A list of texts is chosen from in a borderless option menu; texts and numbers are
		// edited in place.
		if(value->isTypeOf("Binding::StringListValue"))
			editor = new UOptionMenu(rect, UOptionMenu::kRollover | UOptionMenu::kNoDropDown | UTextDisplay::kNoTitle,
			                         value, nullptr, 0);
		else if(value->isTypeOf("Binding::StringValue"))
			editor = new UTextEdit(rect, 0, value, nullptr);
		else
			editor = new UValueBox(rect, 0x1000003, value, nullptr);
	}
	if(!editor)
	{
		value->setListener(nullptr, 0, false);
		return;
	}
	client->setEditedValue(value, listener);
	client->setEditControl(editor, true, true);
}

void UMatrixDef::drawStateDot(GTK::PortDevice& device, const Rect& rect, bool outlined)
{
	// A 20 by 16 rect gives side 14, placed 3 from the left and 1 from the top. The insets below
	// shrink this square further, so a small cell may show no dot at all.
	const int32 side = std::min(rect.getWidth(), rect.getHeight()) - 2;
	if(side < 1)
		return;
	const int32 left = rect.left + (rect.getWidth() - side) / 2;
	const int32 top = rect.top + (rect.getHeight() - side) / 2;
	Rect square(left, top, left + side, top + side);
	// The dot takes the colour of the device's current font, so it follows the text colour set for
	// the cell.
	GTK::Color color = device.getFont().getColor();
	constexpr float kFullTurn = 6.2831855f;
	if(outlined)
	{
		square.inset(4);
		if(square.isEmpty())
			return;
		color.alpha = 0xBFFF;
		device.setPen(GTK::Pen(color, 2, true));
		device.frameArc(square, 0, kFullTurn);
	}
	else
	{
		square.inset(3);
		if(square.isEmpty())
			return;
		device.setBrush(GTK::Brush(color, true));
		device.fillArc(square, 0, kFullTurn, false);
	}
}

} // namespace Quillmark
