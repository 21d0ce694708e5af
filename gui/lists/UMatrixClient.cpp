/*
 * Lays out, draws and hit-tests the cells of a matrix view, and runs its in-place editor and
 * type-ahead. Rows and columns come from the owner and its column list, while the definition
 * paints the cells and answers clicks and messages; the methods here translate between points,
 * column positions, column numbers and rows for it. The focus cell, the edit control and the
 * editing flag are shared with the input methods. Editors come and go through setEditControl(),
 * which can serve pending events while closing one, so state read before such a call may be stale
 * after it.
 */
#include "gui/lists/UMatrixClient.h"

#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/UColor.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/lists/UMatrixView.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/undo/GAction.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace UMatrixClientDetail {

constexpr int32 kListBackSchemeColor = 28;
constexpr int32 kScrollbarWidthMetric = 6;

bool textIs(const String& text, const char8* expected)
{
	return text.compare(String(expected)) == 0;
}

const DevAzuva::Expose::PropList& exposedProperties()
{
	// Built once, on the first call, and shared by all clients. The getter may downcast because
	// getExposedProperties() hands the list out on behalf of a UMatrixClient.
	static const DevAzuva::Expose::PropList list = {DevAzuva::Expose::IntProp("edit_row_index", [](DevAzuva::Expose::ITeaExposed& exposed) -> int64 {
		return static_cast<UMatrixClient&>(exposed).getFocusRow();
	})};
	return list;
}

} // namespace UMatrixClientDetail

const UColor& UMatrixClient::defaultColor()
{
	static const UColor color;
	return color;
}

UMatrixClient::UMatrixClient(const Rect& rect, UMatrixView* owner, bool withTypeAhead) : UView(rect, nullptr), owner(owner)
{
	focusEnabled = true;
	if(withTypeAhead)
		keySelector = owned(new UKeySelector(this));
}

UMatrixClient::~UMatrixClient()
{
	// The focus is not handed to a client that is going.
	setEditControl(nullptr, false, false);
	if(keySelector)
		keySelector->setTarget(nullptr);
	keySelector.reset();
	// A ResetEditControl message posted by update() may still be queued; delivered later, it would
	// reach a destroyed object.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<CmObject*>(this));
}

tresult UMatrixClient::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, DevAzuva::Expose::ITeaExposed)
	return UView::queryInterface(iid, obj);
}

const DevAzuva::Expose::PropList& UMatrixClient::getExposedProperties()
{
	return UMatrixClientDetail::exposedProperties();
}

// ---- helpers ----

bool UMatrixClient::styled(uint64 bits) const
{
	return owner && owner->hasStyle(bits);
}

UMatrixDef* UMatrixClient::definition() const
{
	return owner ? owner->getMatrixDef() : nullptr;
}

int32 UMatrixClient::rowCount() const
{
	return owner ? owner->getRowCount() : 0;
}

int32 UMatrixClient::visibleColumnCount() const
{
	UColumnList* list = owner ? owner->getColumnList() : nullptr;
	return list ? list->countVisibleColumns() : 0;
}

// Positions count visible columns only, while numbers, such as focusColumn, identify a column.
// Navigation does its arithmetic on positions and converts the result back here; -1 means that
// there is no column list.
int32 UMatrixClient::columnNumberAt(int32 position) const
{
	UColumnList* list = owner ? owner->getColumnList() : nullptr;
	return list ? list->visibleIndexToNumber(position) : -1;
}

int32 UMatrixClient::columnPositionOf(int32 number) const
{
	UColumnList* list = owner ? owner->getColumnList() : nullptr;
	return list ? list->numberToVisibleIndex(number) : -1;
}

// The focus row is capped at the last row, so an emptied list turns it into -1. A negative row
// means no focus and stays, except in a kToggleSelection list with rows, where it becomes 0. With
// 5 rows, 7 becomes 4.
void UMatrixClient::clampFocusRow()
{
	const int32 count = rowCount();
	if(focusRow >= count)
		focusRow = count - 1;
	if(count > 0 && focusRow < 0 && styled(UMatrixView::kToggleSelection))
		focusRow = 0;
}

// ---- geometry ----

void UMatrixClient::getCellRect(int32 columnPosition, int32 row, Rect& cell) const
{
	cell = Rect();
	UColumnList* list = owner ? owner->getColumnList() : nullptr;
	if(!list)
		return;
	// A style stretches the last column to the client's right edge, and a single visible column is
	// stretched in any case. findCell() and draw() repeat this test; the three must agree, or
	// clicks and editors miss the painted cells.
	const bool stretch = styled(UMatrixView::kStretchLast) || list->countVisibleColumns() == 1;
	const UColumn* last = list->getLastColumn();
	int64 x = 0;
	int32 position = 0;
	for(const auto& column : *list)
	{
		if(!column->isVisible())
			continue;
		const bool ends = stretch && column.get() == last;
		// Columns of 50 and 80 in a client 300 wide put the stretched second one at 50 to 300. In
		// a client 40 wide the maximum gives 50 to 50: an empty cell, not a negative width.
		const int64 right = ends ? std::max<int64>(getWidth(), x) : x + column->getWidth();
		if(position == columnPosition)
		{
			cell.left = saturateInt32(x);
			cell.right = saturateInt32(right);
			break;
		}
		x = right;
		position++;
		if(ends)
			break;
	}
	cell.top = saturateInt32(owner->getRowPosition(row));
	cell.bottom = saturateInt32(owner->getRowPosition(int64(row) + 1));
}

Rect UMatrixClient::cellRectOf(int32 columnNumber, int32 row) const
{
	Rect cell;
	getCellRect(columnPositionOf(columnNumber), row, cell);
	return cell;
}

bool UMatrixClient::findCell(const Point& where, int32& column, int32& row, Rect& cell) const
{
	// A miss reports column 0 and row 0 with an empty rectangle, so the return value has to be
	// tested; callers that want -1 for no cell set it themselves.
	column = row = 0;
	cell = Rect(0, 0, 0, 0);
	UColumnList* list = owner ? owner->getColumnList() : nullptr;
	const int32 count = rowCount();
	if(!list || count == 0)
		return false;
	const int32 hit = owner->getRowAt(where.y);
	if(hit < 0 || hit >= count)
		return false;
	const bool stretch = styled(UMatrixView::kStretchLast) || list->countVisibleColumns() == 1;
	const UColumn* last = list->getLastColumn();
	const int32 width = getWidth();
	int64 x = 0;
	for(const auto& entry : *list)
	{
		if(!entry->isVisible())
			continue;
		const bool ends = stretch && entry.get() == last;
		const int64 right = ends ? std::max<int64>(width, x) : x + entry->getWidth();
		// The left edge belongs to the cell, the right edge to its neighbour: with columns of 50
		// and 80, x = 50 hits the second.
		if(right > where.x && where.x >= x)
		{
			// The scrollbar shortens only the returned rectangle, not the area that can be hit. In
			// a client 300 wide with the fallback width of 15, a cell from 200 to 300 is reported
			// as 200 to 285.
			int32 visible = width;
			if(styled(UScrollView::kVScroll))
				visible -= owner->getScheme() ? owner->getScheme()->getMetric(UMatrixClientDetail::kScrollbarWidthMetric) : 15;
			column = entry->getNumber();
			row = hit;
			cell = Rect(saturateInt32(x), saturateInt32(owner->getRowPosition(hit)), saturateInt32(std::min<int64>(right, visible)),
			            saturateInt32(owner->getRowPosition(int64(hit) + 1)));
			return true;
		}
		if(right > width || ends)
			break;
		x = right;
	}
	return false;
}

void UMatrixClient::invalidateRow(int32 row)
{
	if(!isOpen() || !owner)
		return;
	clampFocusRow();
	invalidRect(Rect(0, saturateInt32(owner->getRowPosition(row)), getWidth(), saturateInt32(owner->getRowPosition(int64(row) + 1))));
}

const UColor& UMatrixClient::getTextColor(bool selected, bool sorted, bool focusFilled, bool active) const
{
	// The tests run in order of precedence: a dimmed list shows neither selection nor focus
	// colours, selection wins over a filled focus cell, and only then does the sorted state
	// matter.
	auto color = [this](int32 index) -> const UColor& { return scheme ? scheme->getColor(index) : defaultColor(); };
	if(!active)
		return color(UMatrixScheme::kDimmedTextColor);
	if(selected)
		return color(UMatrixScheme::kSelectedTextColor);
	if(focusFilled && styled(UMatrixView::kCellFocus))
		return color(UMatrixScheme::kSelectedTextColor);
	if(!sorted)
		return color(UMatrixScheme::kForeColor);
	return color(UMatrixScheme::kSortedTextColor);
}

// ---- drawing ----

int32 UMatrixClient::draw(const Rect& updateRect)
{
	UMatrixDef* def = definition();
	UColumnList* list = owner ? owner->getColumnList() : nullptr;
	if(!def || !list)
		return UView::draw(updateRect);
	// The definition's callbacks below could replace the definition, the column list or the
	// scheme, so all three are held until drawing ends.
	IPtr<UMatrixDef> keepDefinition(def);
	IPtr<UColumnList> keepList(list);
	Core::ReferencePtr<UMatrixScheme> keepScheme(scheme.get());
	auto color = [&keepScheme](int32 index) -> const GTK::Color& {
		return keepScheme ? keepScheme->getColor(index) : defaultColor();
	};

	GTK::PortDevice port(this);
	// An empty clip would clip everything: the whole client lifts a cell's clip.
	const Rect noClip(0, 0, std::max(getWidth(), updateRect.right), std::max(getHeight(), updateRect.bottom));
	clampFocusRow();
	GTK::Font font = keepScheme ? keepScheme->getFont() : UScheme::getCurrent(UScheme::getDefault())->getFont(UMatrixView::kListFont);
	const bool active = styled(UMatrixView::kNeverDimmed) || owner->isVisible();
	const int32 width = getWidth();
	const int32 count = rowCount();
	const bool horizontalGrid = styled(UMatrixView::kHorizontalGrid);
	const bool doubleGrid = styled(UMatrixView::kDoubleGrid);
	const bool stretch = styled(UMatrixView::kStretchLast) || list->countVisibleColumns() == 1;
	const UColumn* last = list->getLastColumn();
	const bool focusShown = styled(UMatrixView::kCellFocus) && !editing && (isFocusView() || styled(UMatrixView::kFocusAlways));
	const bool sortedOnly = styled(UMatrixView::kSortedColumnOnly) && (list->getFlags() & UColumnList::kSorted);
	auto line = [&port](const GTK::Color& lineColor, int32 x1, int32 y1, int32 x2, int32 y2) {
		port.setPen(GTK::Pen(lineColor, 1, false));
		port.moveTo(Point(x1, y1));
		port.lineTo(Point(x2, y2));
	};

	if(horizontalGrid && !styled(UMatrixView::kHeader | UMatrixView::kNoTopLine))
		line(color(UMatrixScheme::kLineColor1), 0, 0, width, 0);

	def->beginDraw();
	for(int32 row = 0; row < count; row++)
	{
		const int64 top = owner->getRowPosition(row);
		const int64 bottom = owner->getRowPosition(int64(row) + 1);
		// Rows above the update area are not painted but still reported through rowDrawn(), so a
		// definition that counts rows stays in step. With rows of 20 and an update starting at
		// 100, rows 0 to 4 are only reported and row 5 is painted first. Rows below get neither.
		if(bottom <= updateRect.top)
		{
			def->rowDrawn();
			continue;
		}
		if(top >= updateRect.bottom)
			break;
		Rect rowRect(0, saturateInt32(top), width, saturateInt32(bottom));
		if(horizontalGrid)
		{
			if(doubleGrid)
				line(color(UMatrixScheme::kLineColor1), 0, rowRect.top, width, rowRect.top);
			// The grid line takes the row's bottom pixel. Backgrounds and cells use the shortened
			// rectangle from here on, so they do not cover the line.
			rowRect.bottom -= 1;
			line(color(doubleGrid ? UMatrixScheme::kLineColor2 : UMatrixScheme::kLineColor1), 0, rowRect.bottom, width, rowRect.bottom);
		}
		if(styled(UMatrixView::kStriped) && (row & 1))
		{
			port.setBrush(GTK::Brush(color(UMatrixScheme::kStripedRowColor)));
			port.fillRect(rowRect);
		}
		const bool selected = owner->isRowSelected(row);
		if(!selected)
			def->drawRowBackground(port, rowRect, row);
		else if(!def->drawSelectedRowBackground(port, rowRect, row))
		{
			Rect fill = rowRect;
			if(styled(UMatrixView::kSelectionGap))
				fill.bottom -= 1;
			port.setBrush(GTK::Brush(color(UMatrixScheme::kSelectColor)));
			port.fillRect(fill);
		}

		int64 x = 0;
		for(const auto& column : *list)
		{
			if(!column->isVisible())
				continue;
			const int32 number = column->getNumber();
			const bool ends = stretch && column.get() == last;
			// With a horizontal grid the cell ends one pixel short, but the next column still
			// starts at the full width: a column 50 wide paints 0 to 49 and its neighbour begins
			// at 50. Advancing by the shortened width would drift away from getCellRect().
			const int64 right = ends ? std::max<int64>(width, x) : x + column->getWidth() - (horizontalGrid ? 1 : 0);
			const Rect cell(saturateInt32(x), rowRect.top, saturateInt32(right), rowRect.bottom);
			const int64 next = ends ? right : x + column->getWidth();
			if(cell.right >= updateRect.left)
			{
				font.setStyle(styled(UMatrixView::kColumnZeroEmphasised) && number == 0 ? 1 : 0);
				bool sorted = true;
				const int32 sortColumn = list->getSortColumn();
				// A negative sort column encodes the column as -number - 1, so that column 0 has a
				// negative form too: -1 is column 0 and -3 is column 2.
				const int32 sortedNumber = sortColumn < 0 ? -sortColumn - 1 : sortColumn;
				if(sortedOnly && sortedNumber != number)
					sorted = number == 0 && sortColumn < 0;
				const bool focusCell = focusShown && row == focusRow && number == focusColumn;
				const bool focusFill = styled(UMatrixView::kFocusFill);
				font.setColor(getTextColor(selected, sorted, focusCell && focusFill, active));
				port.setFont(font);
				port.setClipRect(cell);
				if(!focusCell)
					def->drawCell(port, cell, number, row);
				else
				{
					GTK::Color marker = color(UMatrixScheme::kInactiveFocusColor);
					if(isFocusView())
						marker = color(UMatrixScheme::kFocusColor) == color(UMatrixScheme::kSelectColor) ? color(UMatrixScheme::kFocusOnSelectColor)
						                                                                                  : color(UMatrixScheme::kFocusColor);
					Rect markerRect = cell;
					if(!ends)
						markerRect.right += 1;
					if(!focusFill)
					{
						// An outlined or translucent marker goes over the finished cell, and only
						// if the definition did not draw its own.
						def->drawCell(port, cell, number, row);
						if(!def->drawFocusCell(port, cell, number, row))
						{
							port.setClipRect(noClip);
							if(styled(UMatrixView::kFocusAlphaFill))
							{
								GTK::Color translucent = marker;
								translucent.alpha = 0x3232;
								port.setBrush(GTK::Brush(translucent));
								port.fillRect(markerRect);
							}
							else
							{
								port.setPen(GTK::Pen(marker, 1, false));
								port.frameRect(markerRect);
							}
						}
					}
					else
					{
						// A filled marker would hide the text, so it goes down first and the cell
						// is drawn on top of it.
						Rect fill = cell;
						if(styled(UMatrixView::kSelectionGap))
							fill.bottom -= 1;
						port.setBrush(GTK::Brush(marker));
						port.fillRect(fill);
						def->drawFocusCell(port, cell, number, row);
						def->drawCell(port, cell, number, row);
					}
				}
			}
			x = next;
			if(ends || x > updateRect.right)
				break;
		}
		port.setClipRect(noClip);
		def->rowDrawn();
	}
	def->endDraw();

	if(styled(UMatrixView::kVerticalGrid))
	{
		// Vertical lines come after all rows, since the row fills would cover them. They end at
		// the last row unless kGridToBottom carries them to the client's bottom edge.
		int64 bottom = styled(UMatrixView::kGridToBottom) ? int64(getHeight()) : owner->getRowPosition(count);
		if(bottom > updateRect.top)
		{
			bottom = std::min<int64>(bottom, updateRect.bottom);
			const int32 end = saturateInt32(bottom - 1);
			if(doubleGrid && updateRect.left < 1)
				line(color(UMatrixScheme::kLineColor2), 0, updateRect.top, 0, end);
			int64 x = 0;
			for(const auto& column : *list)
			{
				if(!column->isVisible() || (stretch && column.get() == last))
					continue;
				x += column->getWidth();
				if(x >= updateRect.left)
				{
					line(color(UMatrixScheme::kLineColor1), saturateInt32(x), updateRect.top, saturateInt32(x), end);
					if(doubleGrid)
						line(color(UMatrixScheme::kLineColor2), saturateInt32(x), updateRect.top, saturateInt32(x), end);
				}
				if(x > updateRect.right)
					break;
			}
		}
	}
	return UView::draw(updateRect);
}

// ---- attachment ----

void UMatrixClient::applyDialogBackground()
{
	UWindow* window = getWindow();
	if(!scheme || !window || window->getWindowType() != UWindow::kModalWindow)
		return;
	UIDescription* skin = UIWizard::getInstance() ? UIWizard::getInstance()->getDescription() : nullptr;
	GTK::Color dialogBack;
	if(!skin || !skin->findColor("listDialogBackColor", dialogBack))
		return;
	UScheme* viewScheme = getScheme();
	if(viewScheme && scheme->getColor(UMatrixScheme::kBackColor) == viewScheme->getColorEntry(UMatrixClientDetail::kListBackSchemeColor).getColor())
		scheme->setColor(UMatrixScheme::kBackColor, dialogBack);
}

bool UMatrixClient::attached(UView* parent)
{
	const bool result = UView::attached(parent);
	IPtr<UMatrixClient> keep(this);
	applyDialogBackground();
	UMatrixDef* def = definition();
	if(!def)
		return result;
	IPtr<UMatrixDef> keepDefinition(def);
	// The mark is stored as an attribute of the view, so onFirstAttached() runs once however often
	// the client is removed and attached again, and it runs before the first
	// attachedChanged(true).
	if(!find("kWasAttached"))
	{
		def->onFirstAttached();
		setInt("kWasAttached", 1);
	}
	def->attachedChanged(true);
	return result;
}

bool UMatrixClient::removed(UView* parent)
{
	const bool result = UView::removed(parent);
	if(UMatrixDef* def = definition())
		def->attachedChanged(false);
	return result;
}

// ---- messages ----

void UMatrixClient::update(CmObject* changed, int32 message)
{
	if(!changed)
		return;
	if(owner && changed == owner->getColumnList())
	{
		if(isWindowLive())
		{
			removeEditControl();
			if(UView* parent = getParent())
				parent->invalid();
		}
		return;
	}
	// A size change of the edit control goes on to the base class: it does not mean that editing
	// has ended.
	if(editControl && changed == editControl && message != UView::kSizedMessage)
	{
		// Never inside the control's own notification: the control goes when this arrives.
		if(FMessenger* messenger = FMessenger::instance())
			messenger->postMessage(static_cast<CmObject*>(this), new FMessage("ResetEditControl"), false, 0);
		return;
	}
	UView::update(changed, message);
}

int32 UMatrixClient::notify(FMessage* message)
{
	if(!message)
		return 0;
	IPtr<UMatrixClient> keep(this);
	if(message->nameEquals("ResetEditControl"))
	{
		removeEditControl();
		return 1;
	}
	if(message->nameEquals("RequestFocus"))
	{
		takeFocus();
		return 1;
	}
	UMatrixDef* def = definition();
	if(message->nameEquals("ContextMenu") && def)
		if(Point* where = getCmPointAttribute(message, "Where"))
		{
			IPtr<UMatrixDef> keepDefinition(def);
			int32 column = -1, row = -1;
			Rect cell;
			if(findCell(*where, column, row, cell))
			{
				// The definition gets the point relative to the cell: 130, 45 in a cell that
				// starts at 100, 40 becomes 30, 5. Outside the cells, NoCellInfo is set in place
				// of these attributes.
				message->setInt("Column", column);
				message->setInt("Row", row);
				message->setObject("CellPoint", new CmPoint(Point(where->x - cell.left, where->y - cell.top)), 1);
				message->setObject("CellRect", new CmRect(cell), 1);
			}
			else
				message->setInt("NoCellInfo", 1);
			return def->notify(message);
		}
	if(message->nameEquals("MenuSelect") && def)
	{
		IPtr<UMatrixDef> keepDefinition(def);
		return def->notify(message);
	}
	if(message->nameEquals("FocusHit"))
		return onKeyDown(UKeyCode(0x4070000u)) ? 1 : 0;
	if(message->nameEquals("Interpret"))
	{
		auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
		if(!action || !UMatrixClientDetail::textIs(action->getCategory(), "Navigate"))
			return 0;
		const String& name = action->getName();
		if(UMatrixClientDetail::textIs(name, "Toggle Selection"))
			return toggleFocusRow() ? 1 : 0;
		struct Mapping
		{
			const char8* name;
			int32 action;
		};
		static const Mapping mappings[] = {{"Left", kLeft}, {"Right", kRight}, {"Up", kUp},
		                                   {"Down", kDown}, {"Back", kUp},    {"Fore", kDown}};
		// performFocusAction() answers 0 for handled but notify() answers 1, hence the inversion.
		// Back and Fore act as Up and Down.
		for(const Mapping& mapping : mappings)
			if(UMatrixClientDetail::textIs(name, mapping.name))
				return performFocusAction(mapping.action, 0) == 0 ? 1 : 0;
		return 0;
	}
	return 0;
}

// ---- editing ----

void UMatrixClient::setEditedValue(Binding::Value* value, FUnknown* listener)
{
	editedValue = value;
	editListener = listener;
}

// Replaces the current editor, or just closes it when view is null. The caller's reference to the
// view passes to the client, which releases it when the editor is closed, or at once if the client
// has left its parent and cannot take the view.
void UMatrixClient::setEditControl(UView* view, bool takeFocus, bool releaseFocus)
{
	IPtr<UMatrixClient> keep(this);
	IPtr<UMatrixView> keepOwner(owner);
	if(UView* old = editControl)
	{
		IPtr<UView> keepOld(old);
		// The members are cleared before any event is served, so a nested call finds no editor and
		// cannot close the same one twice.
		editControl = nullptr;
		editing = false;
		old->removeDependent(this);
		// The value edited must not go on reporting to a listener that may be going.
		IPtr<Binding::Value> value = std::move(editedValue);
		FUnknown* listener = editListener;
		editListener = nullptr;
		if(value && listener && value->getListener() == listener)
			value->setListener(nullptr, 0, false);
		if(releaseFocus && old->isFocusView())
		{
			if(UDesktop* desktop = UDesktop::getInstance())
				desktop->releaseFocus();
			// Events are served while the old view is still referenced, so it can react to losing
			// the focus. They may also take it out of the client, hence the parent test that
			// follows.
			UController::instance().processPendingEvents();
		}
		if(old->getParent() == this)
			removeView(old);
		old->release();
	}
	if(!view)
	{
		// The focus returns to the client only on a plain close, not when another editor follows.
		// The parameter hides the method of the same name, hence the explicit this.
		if(releaseFocus && focusEnabled && isAttached())
			this->takeFocus();
		return;
	}
	// Pending events may have taken the client out of its window meanwhile.
	if(!isAttached() && releaseFocus && !getParent())
	{
		view->release();
		return;
	}
	editControl = view;
	// Set before the editor takes the focus, so that onFocusLost() finds editing in progress and
	// skips its repaint.
	editing = true;
	view->addDependent(this);
	addView(view);
	if(takeFocus)
		view->takeFocus();
}

void UMatrixClient::removeEditControl()
{
	setEditControl(nullptr, false, true);
}

// ---- focus ----

void UMatrixClient::onFocusGained()
{
	IPtr<UMatrixClient> keep(this);
	removeEditControl();
	if(UMatrixDef* def = definition())
		def->focusChanged(true);
	if(styled(UMatrixView::kCellFocus))
		invalid();
}

void UMatrixClient::onFocusLost()
{
	if(UMatrixDef* def = definition())
		def->focusChanged(false);
	if(styled(UMatrixView::kCellFocus) && !editing)
		invalid();
}

// ---- type-ahead ----

bool UMatrixClient::getCurrentItem(int32& index, int64&, String& text)
{
	UMatrixDef* def = definition();
	if(rowCount() == 0 || !def)
		return false;
	index = owner->getFirstSelectedRow();
	if(index < 0)
		index = 0;
	text = String();
	return def->getRowText(index, text);
}

bool UMatrixClient::getNextItem(int32& index, int64&, String& text)
{
	UMatrixDef* def = definition();
	const int32 count = rowCount();
	if(count == 0 || !def)
		return false;
	// Wraps to row 0 after the last row, so a search also covers the rows above its start: with 5
	// rows, 4 is followed by 0. The caller has to notice when it has come round.
	index = index + 1 >= count ? 0 : index + 1;
	text = String();
	return def->getRowText(index, text);
}

void UMatrixClient::selectItem(int32 index, int64)
{
	if(!owner || index < 0 || index >= rowCount())
		return;
	IPtr<UMatrixView> keep(owner);
	owner->deselectAll();
	owner->scrollCellIntoView(0, index);
	owner->selectRow(index);
}

} // namespace Quillmark
