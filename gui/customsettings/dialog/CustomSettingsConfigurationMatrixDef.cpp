/*
 * Draws one settings list as a check column and a title column, and turns clicks into toggles and
 * drags into moves. Items are read from the provider by list ID and row whenever they are needed,
 * so its messages just cause a redraw. A drag starts in cellClicked with an item that holds the
 * source row. findDropRow turns the pointer into an insertion position, setDropRow keeps that
 * position for drawing and writes it into the dragged item, and dropped reads it back from there.
 * The hover row and the drop row are shared state that drawCell reads, so a change to either must
 * invalidate the rows it affects.
 */
#include "gui/customsettings/dialog/CustomSettingsConfigurationMatrixDef.h"

#include "components/TranslatedString.h"
#include "graphics/IconFonts.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/DropFeedbackColors.h"
#include "gui/app/UController.h"
#include "gui/app/UDragPack.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationProvider.h"
#include "gui/customsettings/dialog/CustomSettingsDragFeedback.h"
#include "gui/customsettings/dialog/CustomSettingsDragItem.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <memory>

namespace Quillmark::CustomSettings {

namespace ConfigurationMatrixDefDetail {

constexpr const char8* kReorderGlyph = "reorderIcon";
// The matrix scheme's colours this list uses beyond the text colours.
constexpr int32 kHoverColor = UMatrixScheme::kLineColor1;

const TranslatedString& reorderTooltipText()
{
	static const TranslatedString text(u"Drag to change order of items", "CustomSettings");
	return text;
}

// The device client of the drag image: ports made for it draw into the bitmap.
class ImageClient : public GTK::IDeviceClient
{
public:
	// The new device is adopted, so this client holds its sole counted reference at first. The
	// bitmap must be valid, as its size is read here.
	explicit ImageClient(GTK::Bitmap* bitmap)
	: device(Core::ReferencePtr<GTK::IPhysicalDevice>::adopt(new GTK::Offscreen(bitmap))),
	  size(bitmap->getWidth(), bitmap->getHeight())
	{
	}
	void attachPort(AttachRequest& request) override
	{
		// Bounds and visible area both cover the whole bitmap from 0, 0, so drawing coordinates
		// are bitmap coordinates.
		request.physicalDevice = device;
		device->getClipRect(request.savedClip);
		request.bounds = Rect(0, 0, size.x, size.y);
		request.origin = {0, 0};
		request.visible = {0, 0, double(size.x), double(size.y)};
	}
	void preparePort(PrepareRequest&) override {}

private:
	Core::ReferencePtr<GTK::IPhysicalDevice> device;
	Point size;
};

// A toggle isn't among these messages: cellClicked redraws the toggled row itself.
bool redrawsList(int32 message)
{
	return message == IConfigurationProvider::kShownAll || message == IConfigurationProvider::kReset ||
	       message == IConfigurationProvider::kPresetChosen || message == IConfigurationProvider::kItemMoved;
}

Core::ReferencePtr<UMatrixScheme> schemeOf(const UMatrixView* view)
{
	// The scheme comes with a reference that the returned pointer takes over; without a view the
	// result is empty, which callers must test.
	return Core::ReferencePtr<UMatrixScheme>::adopt(view ? view->getMatrixScheme() : nullptr);
}

} // namespace ConfigurationMatrixDefDetail

ConfigurationMatrixDef::ConfigurationMatrixDef(int32 listId, IConfigurationProvider* provider)
: listId(listId), provider(provider)
{
	if(FObject* object = objectCast(provider))
		object->addDependent(this);
}

ConfigurationMatrixDef::~ConfigurationMatrixDef()
{
	if(FObject* object = objectCast(provider.get()))
		object->removeDependent(this);
}

void ConfigurationMatrixDef::update(FUnknown* changed, int32 message)
{
	using namespace ConfigurationMatrixDefDetail;
	UMatrixView* view = getMatrixView();
	// Both sides go through objectCast because two interface pointers of one object can differ in
	// address.
	if(view && provider && changed && objectCast(changed) == objectCast(provider.get()) && redrawsList(message))
		view->invalidateRow(-1);
}

// ---- drawing ----

bool ConfigurationMatrixDef::isHovered(int32 row) const
{
	// The row the pointer last came over, while it is still there.
	if(row != hoverRow)
		return false;
	UMatrixView* view = getMatrixView();
	// The remembered row can be out of date, so the pointer's present position has to confirm it.
	UWindow* window = view ? view->getWindow() : nullptr;
	Point where;
	if(!window || !window->getMouseLocation(where))
		return false;
	int32 column = -1, hit = -1;
	Rect cell;
	return view->findCell(where, column, hit, cell) && hit == row;
}

bool ConfigurationMatrixDef::hasReorderFlag() const
{
	UMatrixView* view = getMatrixView();
	return view && view->hasStyle(kReorderStyle);
}

bool ConfigurationMatrixDef::drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row)
{
	using namespace ConfigurationMatrixDefDetail;
	UMatrixView* view = getMatrixView();
	if(!view || !provider)
		return false;
	const ItemInfo info = provider->getItemInfo(listId, row);
	// Fixed and unavailable items look alike here, but cellClicked treats them differently: a
	// fixed one can't be dragged either.
	const bool dimmed = !info.available || info.fixed;
	Core::ReferencePtr<UMatrixScheme> scheme = schemeOf(view);
	if(column == kCheckColumn)
	{
		if(!scheme)
			return true;
		scheme->drawCheckBox(device, cell, info.visible, !dimmed);
		return true;
	}
	if(column != kTitleColumn)
		return true;

	const bool hovered = isHovered(row);
	GTK::Font font(device.getFont());
	if(dimmed && scheme)
		font.setColor(scheme->getColor(UMatrixScheme::kDimmedTextColor));
	device.setFont(font);
	// The hover fill and the reorder icon stay out of the drag image, and out of the list while a
	// drop position is shown.
	const bool decorated = hovered && !renderingDragImage && dropRow == kNoDrop;
	if(decorated && scheme)
	{
		device.setBrush(GTK::Brush(scheme->getColor(kHoverColor)));
		device.fillRect(cell);
	}

	// An indicator after the last row lies along that row's bottom edge.
	const int32 rows = view->getRowCount();
	Rect line;
	// With 5 rows, a drop row of 2 is drawn along the top of row 2, and a drop row of 5 along the
	// bottom of row 4.
	if(dropRow == row)
		line = Rect(cell.left, cell.top, cell.right, cell.top + kIndicatorHeight);
	else if(dropRow == row + 1 && row == rows - 1)
		line = Rect(cell.left, cell.bottom - kIndicatorHeight, cell.right, cell.bottom);
	if(!line.isEmpty())
	{
		// A line on a fixed row has the invalid colour; dropped refuses a target row whose item is
		// fixed.
		const GTK::Color color = info.fixed ? DropFeedbackColors::invalidColor(GTK::Color(GTK::kRedColor))
		                                    : DropFeedbackColors::validColor(GTK::Color(GTK::kGreenColor));
		device.setBrush(GTK::Brush(color));
		device.fillRect(line);
	}

	Rect text = cell;
	if(info.divider)
		text.inset(kDividerInset, 0);
	device.drawStringInRect(info.title.c_str(), text, UTextDisplay::deviceTextFlags(UTextDisplay::kAlignLeft), 0);

	if(decorated && !info.fixed && hasReorderFlag())
		if(std::unique_ptr<IconFonts::Icon> icon{IconFonts::findGlyphProvider(kReorderGlyph)})
		{
			// A square at the right end, as wide as the row is high: a cell from 25 to 300 with
			// height 20 gives 280 to 300. isOnReorderIcon tests the same area, so change both
			// together.
			const Rect square(cell.right - cell.getHeight(), cell.top, cell.right, cell.bottom);
			if(scheme)
			{
				// Filled after the title was drawn, so that a long title doesn't show through
				// behind the icon.
				device.setBrush(GTK::Brush(scheme->getColor(kHoverColor)));
				device.fillRect(square);
			}
			icon->setColor(GTK::Color(GTK::kWhiteColor));
			IconFonts::drawIconGlyph(device, icon.get(), square, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV);
		}
	return true;
}

// Paints the row through drawCell into a bitmap of one row's size. The caller owns the result and
// has to accept null, which comes back without a view, a provider, a usable size or a valid
// bitmap.
UBitmap* ConfigurationMatrixDef::createDragImage(int32 row)
{
	using namespace ConfigurationMatrixDefDetail;
	UMatrixView* view = getMatrixView();
	if(!view || !provider)
		return nullptr;
	const int32 width = view->getWidth();
	const int32 height = view->getRowHeight();
	if(width <= 0 || height <= 0)
		return nullptr;
	IPtr<UBitmap> image = owned(UBitmap::create(width, height, 1.0));
	if(!image || !image->isValid())
		return nullptr;
	Core::ReferencePtr<UMatrixScheme> scheme = schemeOf(view);
	GTK::Font font = scheme ? scheme->getFont() : UScheme::getCurrent(UScheme::getDefault())->getFont(UMatrixView::kListFont);
	if(scheme)
		font.setColor(scheme->getColor(UMatrixScheme::kForeColor));
	{
		// This block ends the port and its client before the bitmap is handed out.
		ImageClient client(image);
		GTK::PortDevice port(&client);
		for(int32 column : {int32(kCheckColumn), int32(kTitleColumn)})
		{
			Rect cell;
			if(!view->getCellRect(column, row, cell))
				continue;
			// The image holds the one row: its cells start at the top.
			cell.moveTo(Point(cell.left, 0));
			port.setFont(font);
			port.setClipRect(cell);
			// Keeps the hover decoration out of the title cell; it is cleared right after, because
			// the same drawCell paints the list on screen.
			renderingDragImage = column == kTitleColumn;
			drawCell(port, cell, column, row);
			renderingDragImage = false;
		}
	}
	return image.detach();
}

// ---- the mouse ----

bool ConfigurationMatrixDef::isOnReorderIcon(int32 column, int32 row, bool fixed) const
{
	// False whenever the icon can't be showing: no reorder style, a drop position being shown, or
	// a fixed item.
	UMatrixView* view = getMatrixView();
	UMatrixClient* client = view ? view->getClient() : nullptr;
	if(!client || !hasReorderFlag() || dropRow != kNoDrop || fixed)
		return false;
	Point where;
	Rect cell;
	if(!client->getMouseLocation(where) || !view->getCellRect(column, row, cell))
		return false;
	// Left and top edges inside, right and bottom outside.
	return where.x >= cell.right - cell.getHeight() && where.x < cell.right && where.y >= cell.top && where.y < cell.bottom;
}

bool ConfigurationMatrixDef::cellClicked(const Rect&, int32 column, int32 row, int32 kind)
{
	UMatrixView* view = getMatrixView();
	if(kind != kMouseClick || !view || !provider || row < 0)
		return false;
	// A drag or a toggle can lead to the list being closed; this reference keeps the object valid
	// until the method returns.
	IPtr<ConfigurationMatrixDef> keep(this);
	const ItemInfo info = provider->getItemInfo(listId, row);
	if(info.fixed)
		return false;
	if(column == kTitleColumn)
	{
		// The drag test comes first, so pressing on the icon can start a drag, while a plain click
		// there changes nothing. It also precedes the availability test: an unavailable item can
		// be dragged but not toggled.
		if(UController::instance().detectDrag())
			return startRowDrag(row);
		if(isOnReorderIcon(column, row, info.fixed))
			return false;
	}
	if(!info.available)
		return false;
	provider->toggleItem(listId, row);
	// The view is fetched again because the toggle's listeners may have removed it.
	if(UMatrixView* shown = getMatrixView())
		shown->invalidateRow(row);
	return true;
}

bool ConfigurationMatrixDef::startRowDrag(int32 row)
{
	UMatrixView* view = getMatrixView();
	UMatrixClient* client = view ? view->getClient() : nullptr;
	if(!client)
		return false;
	IPtr<DragItem> item = owned(new DragItem(row));
	// The client is named as the drag's source; dragEntered compares it to recognise a drag from
	// this very list.
	IPtr<UDragPack> pack = owned(new UDragPack(item, client, 0));
	IPtr<UBitmap> image = owned(createDragImage(row));
	// The drag takes the pointer: the row it leaves loses its fill.
	mouseOverCell(-1, -1);
	// The drag runs the event loop, in which the list and its window may go.
	pack->startDrag(image);
	return true;
}

void ConfigurationMatrixDef::getTooltip(int32 column, int32 row, String& text, const Rect&)
{
	using namespace ConfigurationMatrixDefDetail;
	if(!provider)
		return;
	const ItemInfo info = provider->getItemInfo(listId, row);
	if(column == kTitleColumn && isOnReorderIcon(column, row, info.fixed))
		text = reorderTooltipText().text();
	else
		text = info.title.c_str();
}

void ConfigurationMatrixDef::mouseOverCell(int32, int32 row)
{
	// Entering the list (-2) names no row: the move that follows does; leaving it (-1) hovers
	// none.
	if(row == -2)
		return;
	const int32 hovered = row < 0 ? -1 : row;
	// Moves within one row cause no redraw. Going from row 3 to row 4 invalidates just these two,
	// and leaving the list just row 4.
	if(hovered == hoverRow)
		return;
	const int32 old = hoverRow;
	hoverRow = hovered;
	if(UMatrixView* view = getMatrixView())
	{
		if(old >= 0)
			view->invalidateRow(old);
		if(hovered >= 0)
			view->invalidateRow(hovered);
	}
}

// ---- drag and drop ----

uint8 ConfigurationMatrixDef::dragEntered(UI::IDragInfo* data, int32, int32)
{
	UMatrixView* view = getMatrixView();
	auto* pack = dynamic_cast<UDragPack*>(data);
	// Takes a single object dragged from this same list. A source row from another list would mean
	// a different item here.
	if(!view || !provider || !pack || !pack->isSourceView(view->getClient()) || pack->countObjects() != 1)
		return 0;
	// The new feedback clears what an earlier drag left.
	pack->setFeedback(new DragFeedback(view));
	return 1;
}

void ConfigurationMatrixDef::dropped(UI::IDragInfo* data, int32, int32)
{
	auto* pack = dynamic_cast<UDragPack*>(data);
	if(!getMatrixView() || !provider || !pack)
		return;
	// The target row was stored by setDropRow during the drag; an object of another kind is
	// ignored.
	auto* item = castTo<DragItem>(pack->getObject(0));
	if(!item || provider->getItemInfo(listId, item->targetRow).fixed)
		return;
	// The target is an insertion position counted with the source row still in place: dragging row
	// 1 below row 3 passes 1 and 4.
	provider->moveItem(item->sourceRow, item->targetRow);
}

// Gives the position before which the item would go, from 0 to the row count, or -1 when the
// pointer is over no cell.
int32 ConfigurationMatrixDef::findDropRow(const Point& screenPosition) const
{
	UMatrixView* view = getMatrixView();
	UMatrixClient* client = view ? view->getClient() : nullptr;
	if(!client)
		return -1;
	Point where = screenPosition;
	// The way from screen to window coordinates leads through the view's local ones; findCell is
	// given the window position.
	view->screenToLocal(where);
	view->localToWindow(where);
	int32 column = -1, row = -1;
	Rect cell;
	if(!view->findCell(where, column, row, cell))
		return -1;
	client->windowToLocal(where);
	// The upper half means before the row, the lower half after it. For a cell with top 40 and
	// height 20, y 49 gives 9 < 10 and so the row, while y 50 gives row + 1.
	return where.y - cell.top < cell.getHeight() / 2 ? row : row + 1;
}

void ConfigurationMatrixDef::setDropRow(int32 row, UDragPack* pack)
{
	if(row != dropRow)
	{
		const int32 previous = dropRow;
		// Set before the redraws, so that the old row is painted without its line and the new one
		// with it.
		dropRow = row;
		redrawIndicatorRow(previous);
		redrawIndicatorRow(dropRow);
	}
	// Clearing the indicator leaves the item's target row as it was, so dropped can still read it
	// once the line is gone.
	if(row != kNoDrop && pack)
		if(auto* item = castTo<DragItem>(pack->getObject(0)))
			item->targetRow = row;
}

void ConfigurationMatrixDef::redrawIndicatorRow(int32 row)
{
	// The position after the last row is drawn on the last row; -1 redraws the whole list.
	if(UMatrixView* view = getMatrixView())
		view->invalidateRow(row == view->getRowCount() ? row - 1 : row);
}

} // namespace Quillmark::CustomSettings
