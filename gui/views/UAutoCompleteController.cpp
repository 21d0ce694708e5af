/*
 * Offers completions while the user types. The text edit passes its keys to handleKey, which
 * creates the one active controller when the edit's value has a listener that supplies candidates.
 * Keys that may change the text go back to the edit and post a message; when it arrives, refilter
 * matches the candidates against the new text and opens, updates or closes the pop-up.
 * UAutoCompleteMatrixDef supplies the rows and passes clicks to accept. Candidates, matches and
 * source are reference counted by hand, and calls into the edit or the desktop can end the
 * completion, so the controller is held across them.
 */
#include "gui/views/UAutoCompleteController.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/FObjectDescription.h"
#include "base/FStringMatcher.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextEdit.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScheme.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UPopupWindow.h"

#include <algorithm>
#include <string>

namespace Quillmark {

namespace AutoCompleteDetail {

constexpr uint8 kEnd = 9;
constexpr uint8 kHome = 10;
constexpr int32 kDataFontRole = 5;
constexpr uint64 kListStyle = 0x10710002;
constexpr uint32 kPopupStyle = 0x10000;
constexpr uint32 kPopupCoreFlag = 0x8000;
constexpr int32 kColumnWidth = 250;
constexpr int32 kTextPadding = 60;
constexpr const char8* kRefilterMessage = "SearchString Changed";

// Holds the reference that keeps the running completion alive between keys; null means that none
// runs.
IPtr<UAutoCompleteController>& activeCompletion()
{
	static IPtr<UAutoCompleteController> active;
	return active;
}

// The reference goes before the record is empty, so that a controller ending meanwhile finds
// none active.
void endActive()
{
	IPtr<UAutoCompleteController> ending = std::move(activeCompletion());
	activeCompletion() = nullptr;
	ending.reset();
}

// Five rows give 100 pixels. The product is formed in 64 bits, so a huge row count saturates
// instead of wrapping.
int32 rowsHeight(int64 rows)
{
	return saturateInt32(rows * UAutoCompleteMatrixDef::kRowHeight);
}

bool movesSelection(uint8 key)
{
	return key == kEnd || key == kHome || key == UKeyCode::kUpArrow || key == UKeyCode::kDownArrow ||
	       key == UKeyCode::kPageUp || key == UKeyCode::kPageDown;
}

// A null text counts as empty, so titles can be passed in unchecked.
int32 length(const char16* text)
{
	int32 count = 0;
	while(text && text[count])
		count++;
	return count;
}

} // namespace AutoCompleteDetail

// ---- UAutoCompleteMatrixDef ----

UAutoCompleteMatrixDef::UAutoCompleteMatrixDef(UAutoCompleteController* controller, IStringMatchResultList* list)
: controller(controller), matches(list)
{
	if(matches)
		matches->addRef();
}

UAutoCompleteMatrixDef::~UAutoCompleteMatrixDef()
{
	if(matches)
		matches->release();
}

void UAutoCompleteMatrixDef::setMatrixView(UMatrixView* view)
{
	UMatrixDef::setMatrixView(view);
	if(view)
		view->setRowCount(matches ? matches->getCount() : 0);
}

void UAutoCompleteMatrixDef::setMatches(IStringMatchResultList* newMatches)
{
	// The new list gets its reference before the old one is released, so passing the list already
	// held cannot destroy it in between.
	if(newMatches)
		newMatches->addRef();
	if(matches)
		matches->release();
	matches = newMatches;
	if(UMatrixView* view = getMatrixView())
	{
		view->setRowCount(matches ? matches->getCount() : 0);
		view->selectRow(0);
	}
}

void UAutoCompleteMatrixDef::setColumnWidths(int32 first, int32 second)
{
	// Without a matrix view and its column list the widths are dropped, which is why createPopup
	// calls this after it has made the matrix.
	UMatrixView* view = getMatrixView();
	UColumnList* columns = view ? view->getColumnList() : nullptr;
	if(!columns)
		return;
	columns->setColumnWidth(0, first);
	columns->setColumnWidth(1, second);
}

bool UAutoCompleteMatrixDef::getPreferredRect(Rect& rect) const
{
	UMatrixView* view = getMatrixView();
	if(!view)
		return false;
	// The height comes from the view's row count and the width from its columns, so both must be
	// up to date before this is called. Three rows below a top of 100 give a bottom of 160.
	const int64 rows = view->getRowCount();
	rect.bottom = saturateInt32(int64(rect.top) + int64(AutoCompleteDetail::rowsHeight(rows)));
	const int64 width = view->getColumnList() ? view->getColumnList()->getTotalWidth() : 0;
	rect.right = saturateInt32(int64(rect.left) + width);
	return true;
}

bool UAutoCompleteMatrixDef::drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row)
{
	if(column != 0 || !matches)
		return true;
	IObjectDescription* description = matches->getObject(row);
	const FStringMatchResult* result = matches->getResult(row);
	if(!description || !result)
		return true;
	const char16* title = description->getTitle();
	const int32 titleLength = AutoCompleteDetail::length(title);
	if(titleLength == 0)
		return true;
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	GTK::Font matched = scheme->getFont(AutoCompleteDetail::kDataFontRole);
	GTK::Font other = matched;
	matched.setColor(GTK::Color(GTK::kBlackColor));
	other.setColor(GTK::Color(GTK::kGray90Color));

	// Runs of characters that are all matched or all not; the last one reaches the title's end.
	const int32 examined = int32(std::min<int64>(titleLength, result->positions.getSize()));
	// If positions 0, 1 and 3 of "Volume" are matched, the runs are "Vo" in black, "l" in gray,
	// "u" in black and "me" in gray. x moves on by the width of the run just drawn.
	int64 x = cell.left;
	int32 start = 0;
	auto drawRun = [&](int32 from, int32 to, bool isMatched) {
		if(to <= from)
			return;
		// The run is copied because the drawing call takes a terminated string and the title goes
		// on after the run.
		const std::u16string run(title + from, title + to);
		const GTK::Font& font = isMatched ? matched : other;
		device.setFont(font);
		device.drawStringInRect(run.c_str(), Rect(saturateInt32(x), cell.top, cell.right, cell.bottom), GTK::IDevice::kCenterV, 0);
		x += font.getStringWidth(run.c_str());
	};
	bool runMatched = examined > 0 && result->positions.isSet(0);
	for(int32 index = 1; index < examined; index++)
	{
		const bool isMatched = result->positions.isSet(uint32(index));
		if(isMatched != runMatched)
		{
			drawRun(start, index, runMatched);
			start = index;
			runMatched = isMatched;
		}
	}
	drawRun(start, titleLength, runMatched);
	return true;
}

bool UAutoCompleteMatrixDef::onMouseDown(const Point&)
{
	if(!matches || matches->getCount() == 0)
		return false;
	UMatrixView* view = getMatrixView();
	const int32 row = view ? view->getFirstSelectedRow() : -1;
	if(controller)
	{
		// Accepting ends the editing and with it the active completion; this reference keeps the
		// controller alive until accept returns.
		IPtr<UAutoCompleteController> keep(controller);
		keep->accept(row >= 0 ? matches->getObject(row) : nullptr);
	}
	return true;
}

bool UAutoCompleteMatrixDef::onKeyDown(const UKeyCode& key)
{
	using namespace AutoCompleteDetail;
	UMatrixView* view = getMatrixView();
	if(!view || !movesSelection(key.virtualKey))
		return false;
	const int32 rows = view->getRowCount();
	if(rows == 0)
		return true;
	// A view 110 pixels high moves by 5 rows a page; one lower than a row still moves by 1.
	const int32 page = std::max<int32>(1, saturateInt32(int64(view->getVisibleHeight()) / kRowHeight));
	const int32 current = view->getFirstSelectedRow();
	int64 next = current;
	switch(key.virtualKey)
	{
	case kHome: next = 0; break;
	case kEnd: next = rows - 1; break;
	case UKeyCode::kUpArrow: next = current - 1; break;
	case UKeyCode::kDownArrow: next = int64(current) + 1; break;
	case UKeyCode::kPageUp: next = int64(current) - page; break;
	default: next = int64(current) + page; break;
	}
	// With 10 rows and a page of 5, Page Down goes from row 3 to 8 and then to 9, not 13. From -1,
	// both arrow keys land on row 0.
	next = std::clamp<int64>(next, 0, rows - 1);
	if(next != current)
	{
		view->deselectAll();
		view->selectRow(int32(next));
	}
	return true;
}

void UAutoCompleteMatrixDef::mouseOverCell(int32, int32 row)
{
	UMatrixView* view = getMatrixView();
	// A mouse that leaves the list keeps the last row selected, so Return can still accept it.
	// Moves within the selected row change nothing.
	if(!view || row < 0 || row >= view->getRowCount() || view->getFirstSelectedRow() == row)
		return;
	view->deselectAll();
	view->selectRow(row);
}

// ---- UAutoCompleteController ----

UAutoCompleteController* UAutoCompleteController::getActive()
{
	return AutoCompleteDetail::activeCompletion().get();
}

bool UAutoCompleteController::handleKey(UTextEdit* textEdit, const UKeyCode& key)
{
	using namespace AutoCompleteDetail;
	// Escape ends the completion but is reported as not consumed, so the edit still handles it.
	if(key.virtualKey == UKeyCode::kEscape)
	{
		if(activeCompletion())
			endActive();
		return false;
	}
	// A completion belongs to its edit: a key from another one, or an edit that went, ends it.
	if(UAutoCompleteController* active = getActive(); active && (!active->edit.get() || active->edit.get() != textEdit))
		endActive();
	if(!getActive())
	{
		// The source is found through the listener of the edit's value. An edit without a value, a
		// listener or that interface gets no completion, and its keys pass through.
		Binding::Value* value = textEdit ? textEdit->getValue() : nullptr;
		FUnknown* listener = value ? value->getListener() : nullptr;
		void* face = nullptr;
		if(!listener || listener->queryInterface(IAutoCompleteSource::iid, &face) != ResultOk || !face)
			return false;
		auto* source = static_cast<IAutoCompleteSource*>(face);
		// The controller takes over the list's first reference and adds its own to the source, so
		// the one obtained from queryInterface is released here.
		IObjectDescriptionList* list = FObjectDescriptionList::create();
		source->collectCandidates(list);
		activeCompletion() = owned(new UAutoCompleteController(textEdit, list, source));
		source->release();
	}
	// Handling the key can end the completion and clear the active reference; this one lasts until
	// the result is returned.
	IPtr<UAutoCompleteController> active(getActive());
	return active->handleCompletionKey(key);
}

bool UAutoCompleteController::forwardWheel(UTextEdit* textEdit, FMessage* message)
{
	IPtr<UAutoCompleteController> active(getActive());
	return active && active->edit.get() == textEdit && active->forwardToList(message);
}

void UAutoCompleteController::end(UTextEdit* textEdit)
{
	UAutoCompleteController* active = getActive();
	// A completion whose edit is gone is ended by whichever edit calls first.
	if(active && (active->edit.address() == textEdit || !active->edit.get()))
		AutoCompleteDetail::endActive();
}

UAutoCompleteController::UAutoCompleteController(UTextEdit* textEdit, IObjectDescriptionList* list,
                                                 IAutoCompleteSource* completionSource)
: edit(textEdit), candidates(list), source(completionSource)
{
	if(source)
		source->addRef();
}

UAutoCompleteController::UAutoCompleteController(const UAutoCompleteController& other)
: FController(other), edit(other.edit.get()), candidates(other.candidates), matches(other.matches), source(other.source)
{
	// The initialisers copied plain pointers, so the copy needs references of its own for its
	// destructor to release.
	if(candidates)
		candidates->addRef();
	if(matches)
		matches->addRef();
	if(source)
		source->addRef();
}

UAutoCompleteController::~UAutoCompleteController()
{
	// Refilter messages still in the queue would otherwise reach a destroyed object. The cast
	// through CmObject yields the same FUnknown address under which handleCompletionKey posted
	// them.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<FUnknown*>(static_cast<CmObject*>(this)));
	closePopup();
	if(source)
		source->release();
	if(matches)
		matches->release();
	if(candidates)
		candidates->release();
}

int32 UAutoCompleteController::notify(FMessage* message)
{
	if(message && message->nameEquals(AutoCompleteDetail::kRefilterMessage))
	{
		IPtr<UAutoCompleteController> keep(this);
		refilter();
		return 1;
	}
	return 0;
}

Rect UAutoCompleteController::getEditRect() const
{
	UTextEdit* textEdit = edit.get();
	return textEdit ? textEdit->getClientBounds() : Rect();
}

UMatrixView* UAutoCompleteController::findMatrix() const
{
	if(!popup)
		return nullptr;
	// The matrix is looked up in the pop-up on each call, so there is no second pointer to it that
	// could go stale.
	for(int32 index = 0; index < popup->getChildCount(); index++)
		if(auto* matrix = castTo<UMatrixView>(popup->getChild(index)))
			return matrix;
	return nullptr;
}

IObjectDescription* UAutoCompleteController::selectedMatch() const
{
	UMatrixView* matrix = findMatrix();
	// The selected row is an index into the list that the model shows, so that list is preferred
	// to the controller's own.
	IStringMatchResultList* shown = listModel ? listModel->getMatches() : matches;
	const int32 row = matrix ? matrix->getFirstSelectedRow() : -1;
	return row >= 0 && shown ? shown->getObject(row) : nullptr;
}

bool UAutoCompleteController::forwardToList(FMessage* message)
{
	UMatrixView* matrix = findMatrix();
	return matrix && popup->isOpen() && matrix->notify(message) != 0;
}

bool UAutoCompleteController::handleCompletionKey(const UKeyCode& key)
{
	using namespace AutoCompleteDetail;
	const bool popupOpen = popup && popup->isOpen();
	if(movesSelection(key.virtualKey))
	{
		// With Shift held, or without an open list, the moving keys are left to the edit.
		const bool shift = ((UController::instance().getModifiers() | key.modifiers) & UKeyCode::kShift) != 0;
		UMatrixView* matrix = findMatrix();
		if(shift || !popupOpen || !matrix || !matrix->getClient())
			return false;
		IPtr<UAutoCompleteController> keep(this);
		IPtr<UMatrixView> keepMatrix(matrix);
		matrix->getClient()->onKeyDown(key);
		// The title goes into the edit at once, but the source is told of a candidate only in
		// accept. No refilter is posted here, so the list stays the same while the user moves
		// through it.
		if(IObjectDescription* match = selectedMatch())
			if(UTextEdit* textEdit = edit.get())
				textEdit->setTextFromString(match->getTitle());
		return true;
	}
	if(key.virtualKey == UKeyCode::kReturn || key.virtualKey == UKeyCode::kEnter)
	{
		// Without an open list, Return is left to the edit.
		if(!popupOpen)
			return false;
		accept(selectedMatch());
		return true;
	}
	// The edit applies the key first; the refilter comes later from the message queue.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(this)), new FMessage(kRefilterMessage), false, 0);
	return false;
}

void UAutoCompleteController::refilter()
{
	using namespace AutoCompleteDetail;
	UTextEdit* textEdit = edit.get();
	if(!textEdit)
	{
		closePopup();
		return;
	}
	String text;
	textEdit->getText(text);
	text.toWideString();
	IPtr<IStringMatcher> matcher = owned(FStringMatcher::create(text.text16() ? text.text16() : u"", kMatchTolerance, false));
	if(matcher && candidates)
		if(IStringMatchResultList* found = matcher->matchList(candidates))
		{
			// A null result leaves the earlier matches in place. The found list is taken over
			// without another reference; the model still holds its own on the old list until
			// setMatches runs.
			if(matches)
				matches->release();
			matches = found;
		}
	// An empty text closes the pop-up even if the matcher found candidates for it.
	if(!matches || matches->getCount() == 0 || text.isEmpty())
	{
		closePopup();
		return;
	}
	if(popup)
	{
		// The order matters: placeAgain measures the pop-up by the model's row count and column
		// widths, so the matches and then the widths must be set before it.
		listModel->setMatches(matches);
		int32 first = 0, second = 0;
		columnWidths(first, second);
		listModel->setColumnWidths(first, second);
		placeAgain();
	}
	else
		createPopup();
	if(popup)
		popup->open();
}

void UAutoCompleteController::columnWidths(int32& first, int32& second) const
{
	const char16* longestTitle = u"";
	const char16* longestSecond = u"";
	int32 titleLength = 0, secondLength = 0;
	// The longest text of each column is chosen by its number of characters, and just that one is
	// measured. A title 140 pixels wide gives a column of 200; if no match has a second text, the
	// second column gets 0.
	for(int32 index = 0; matches && index < matches->getCount(); index++)
		if(IObjectDescription* description = matches->getObject(index))
		{
			if(const int32 length = AutoCompleteDetail::length(description->getTitle()); length > titleLength)
			{
				titleLength = length;
				longestTitle = description->getTitle();
			}
			if(const int32 length = AutoCompleteDetail::length(description->getSecondText()); length > secondLength)
			{
				secondLength = length;
				longestSecond = description->getSecondText();
			}
		}
	UAutoCompleteMatrixDef* model = listModel;
	auto width = [model](const char16* text) { return model ? model->getTextWidth(text, 0) : 0; };
	first = saturateInt32(int64(width(longestTitle)) + AutoCompleteDetail::kTextPadding);
	second = secondLength > 0 ? saturateInt32(int64(width(longestSecond)) + AutoCompleteDetail::kTextPadding) : 0;
}

void UAutoCompleteController::createPopup()
{
	using namespace AutoCompleteDetail;
	UTextEdit* textEdit = edit.get();
	if(!textEdit)
		return;
	// The model is stored before the widths are worked out because columnWidths measures text
	// through it.
	listModel = new UAutoCompleteMatrixDef(this, matches);
	auto* columns = new UColumnList(UColumnList::kSize);
	columns->addColumn(kColumnWidth, nullptr, 0);
	columns->addColumn(kColumnWidth, nullptr, 0);
	const int32 height = rowsHeight(matches ? matches->getCount() : 0);
	// The matrix takes over the model's and the column list's references.
	auto* matrix = new UMatrixView(Rect(0, 0, 125, height), kListStyle, listModel, columns, 0);
	matrix->setRowHeight(UAutoCompleteMatrixDef::kRowHeight);
	matrix->setAttachFlags(UView::kAttachMask);
	int32 first = 0, second = 0;
	columnWidths(first, second);
	listModel->setColumnWidths(first, second);
	const int32 width = saturateInt32(int64(first) + second);
	// The matrix was made with a provisional width; here it gets the sum of its two columns.
	matrix->setRect(Rect(0, 0, width, height), false);
	matrix->selectRow(0);

	// Under the edit, or above it when the edit lies in the lower third of the desktop.
	const Rect client = textEdit->getClientBounds();
	Point corner(client.left, client.top);
	textEdit->localToScreen(corner);
	UDesktop* desktop = UDesktop::getInstance();
	// On a desktop 1080 high the limit is 720. An edit at y 800 with five matches gets a pop-up
	// from 700 to 800; one at y 300 and 20 high gets it from 320 to 420.
	const double desktopHeight = desktop ? desktop->getBounds().getHeight() : 0;
	Rect frame;
	if(desktop && corner.y > desktopHeight / 1.5)
		frame = Rect(corner.x, saturateInt32(int64(corner.y) - height), saturateInt32(int64(corner.x) + width), corner.y);
	else
	{
		const int64 bottom = int64(corner.y) + client.getHeight();
		frame = Rect(corner.x, saturateInt32(bottom), saturateInt32(int64(corner.x) + width), saturateInt32(bottom + height));
	}
	popup = owned(new UPopupWindow(frame, kPopupStyle, nullptr));
	popup->setCanBecomeKey(true);
	popup->getCore()->flags |= kPopupCoreFlag;
	popup->addView(matrix);
	popup->setAttachFlags(UView::kAttachMask);
}

void UAutoCompleteController::placeAgain()
{
	using namespace AutoCompleteDetail;
	UTextEdit* textEdit = edit.get();
	UDesktop* desktop = UDesktop::getInstance();
	if(!popup || !listModel || !textEdit || !desktop)
		return;
	Rect frame = popup->getFrameRect();
	// An empty rectangle at the pop-up's corner, which getPreferredRect extends to the right and
	// down.
	Rect preferred(frame.left, frame.top, frame.left, frame.top);
	if(!listModel->getPreferredRect(preferred))
		return;
	Point corner(0, 0);
	textEdit->localToScreen(corner);
	const Rect bounds = desktop->getBounds();
	const bool above = corner.y > bounds.getHeight() / 1.5;
	// Above the edit the bottom edge stays and the top moves: with the bottom at 800, going from
	// five matches to two moves the top from 700 to 760.
	const int64 height = int64(preferred.bottom) - preferred.top;
	if(above)
		preferred = Rect(preferred.left, saturateInt32(int64(frame.bottom) - height), preferred.right, frame.bottom);
	// Inside the desktop, 30 pixels from every edge; never turned inside out.
	Rect placed = preferred;
	// Left and top are settled first, because right and bottom are then kept from falling short of
	// them. On a desktop from 0 to 1920 the left edge is at least 30 and the right one is normally
	// at most 1890.
	placed.left = std::max(placed.left, saturateInt32(int64(bounds.left) + kDesktopInset));
	placed.top = std::max(placed.top, saturateInt32(int64(bounds.top) + kDesktopInset));
	placed.right = std::max(std::min(placed.right, saturateInt32(int64(bounds.right) - kDesktopInset)), placed.left);
	placed.bottom = std::max(std::min(placed.bottom, saturateInt32(int64(bounds.bottom) - kDesktopInset)), placed.top);
	popup->setRect(placed, true);
}

void UAutoCompleteController::closePopup()
{
	// The model belongs to the matrix and may live on with the closing window, so its pointer back
	// is cleared; a late click then finds no controller.
	if(listModel)
		listModel->forgetController();
	listModel = nullptr;
	if(IPtr<UPopupWindow> closing = std::move(popup))
	{
		// The member is already empty when close runs, so a call that comes back here meanwhile
		// finds no pop-up to close again.
		popup = nullptr;
		closing->close();
	}
}

void UAutoCompleteController::accept(IObjectDescription* description)
{
	// A null description, as from Return with no row selected, skips the edit and the source but
	// still ends the editing. That can drop the active reference, hence the one held here.
	IPtr<UAutoCompleteController> keep(this);
	if(description)
	{
		if(UTextEdit* textEdit = edit.get())
			textEdit->setTextFromString(description->getTitle());
		if(source && description->getObject())
			source->candidateChosen(description->getObject());
	}
	if(UDesktop* desktop = UDesktop::getInstance())
	{
		desktop->endEditing(nullptr);
		desktop->releaseFocus();
	}
}

} // namespace Quillmark
