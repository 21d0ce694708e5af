/*
 * Runs one in-place edit from the opening of the native field to the commit of its text. open()
 * builds the field, hangs its wrapper into the row view and moves the focus there; after that the
 * session is driven by callbacks from the field and the row view. Loss of focus, a resized row, or
 * Return or Escape without a client listener lead to endSession(). A non-null field is the mark of
 * a running session, and it is tested again after calls that can come back into this object.
 * Callbacks hold a reference to the session, since ending it may drop the last other one.
 */
#include "gui/lists/tree/TreeViewTextEditSession.h"

#include "gui/app/UDesktop.h"
#include "gui/lists/tree/CellView.h"
#include "gui/plugview/UPlugView.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IPlugView.h"

#include <algorithm>
#include <vector>

namespace Quillmark::TreeView {

namespace TreeViewTextEditSessionDetail {

constexpr uint8 kReturnKey = 4;
constexpr uint8 kEscapeKey = 6;

// Null text or a negative length counts as empty. The upper limit keeps the cast from wrapping:
// 4294967297 would turn into 1, but gives 2147483647 here.
uint32 unitsOf(const char16* text, int64 length)
{
	return text ? uint32(std::clamp<int64>(length, 0, INT32_MAX)) : 0;
}

} // namespace TreeViewTextEditSessionDetail

// The text is copied because the request does not own it, so the caller's buffer need only last
// until the constructor returns. Listener and commit function are moved out of the request.
TreeViewTextEditSession::TreeViewTextEditSession(CellView& host, TextEditSession&& request, EndFunction end)
: rowView(&host), row(request.row), rect(request.rect),
  initialText(request.text ? std::u16string(request.text, TreeViewTextEditSessionDetail::unitsOf(request.text, request.textLength))
                           : std::u16string()),
  backgroundColor(request.backgroundColor), textColor(request.textColor), horizontalOffset(request.horizontalOffset),
  font(request.font), listener(std::move(request.listener)), commit(std::move(request.commit)), onEnd(std::move(end))
{
}

TreeViewTextEditSession::~TreeViewTextEditSession() = default;

tresult TreeViewTextEditSession::queryInterface(const FUID& iid, void** object)
{
	if(iid == FUnknown::iid)
		return answer(static_cast<FUnknown*>(static_cast<UI::Platform::ITextEditFieldListener*>(this)), object);
	return refuse(object);
}

// Each failure returns before the field is stored, so endSession() then does nothing and neither
// the commit nor the end function runs; the caller has to clean up itself. True means the field
// was made, but moving the focus may already have ended the session, which isOpen() tells.
bool TreeViewTextEditSession::open()
{
	using namespace UI::Platform;
	IControlFactory* factory = getControlFactory();
	IPtr<ITextEditField> made = factory ? owned(factory->createTextEditField(kPlain)) : nullptr;
	if(!made)
		return false;
	void* object = nullptr;
	if(made->queryInterface(IPlugView::iid, &object) != ResultOk || !object)
		return false;
	IPtr<IPlugView> plugView = owned(static_cast<IPlugView*>(object));
	UView* wrapper = UPlugView::createForPlatformView(plugView, 1.0);
	if(!wrapper)
		return false;
	if(UPlugView* plugHost = castTo<UPlugView>(wrapper))
		plugHost->setPlugHandlesRedraw(false);
	wrapper->setRect(rect, false);
	made->setColors(textColor, backgroundColor, nullptr, nullptr);
	made->setHorizontalOffset(horizontalOffset);
	if(!font.getName().isEmpty())
		made->setFont(font.getFontFace());
	made->setListener(this);
	// Stored before the wrapper is attached and focused, so that a callback during those steps
	// finds a running session it can end properly.
	field = made;
	fieldView = wrapper;
	// The row view takes over the wrapper's first reference; the session holds one of its own.
	rowView->addView(wrapper);
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->chaseFocusFromView(wrapper);
	if(field && !initialText.empty())
	{
		field->setText(initialText.c_str(), uint32(initialText.size()));
		field->setSelection(0, uint32(initialText.size()));
	}
	// Listening starts last, so size changes during the set-up do not end the edit. The result is
	// kept so that only a registered listener is removed later.
	if(field)
		listeningToRow = rowView->addViewListener(this);
	return true;
}

// Asks twice: first without a buffer for the length, then for the characters. The result is cut to
// the buffer, so with 5 units announced, a second answer of 3 gives 3 and one of 8 gives 5. A
// failed read looks like an empty field.
std::u16string TreeViewTextEditSession::readFieldText() const
{
	uint32 length = 0;
	if(!field || field->getText(nullptr, &length) != ResultOk)
		return {};
	std::vector<char16> units(length);
	if(length && field->getText(units.data(), &length) != ResultOk)
		return {};
	return std::u16string(units.data(), std::min<size_t>(length, units.size()));
}

void TreeViewTextEditSession::endSession()
{
	if(!field)
		return;
	// The end function lets the view drop its reference while this call still runs.
	IPtr<TreeViewTextEditSession> keep(this);
	if(listeningToRow)
	{
		rowView->removeViewListener(this);
		listeningToRow = false;
	}
	// Read while the field still exists; without a commit function the text is not needed.
	const std::u16string text = commit ? readFieldText() : std::u16string();
	// From here on the member is null, so a focus loss caused by the removal returns at the top,
	// and commit and end function run once.
	IPtr<UI::Platform::ITextEditField> closing = std::move(field);
	closing->setListener(nullptr);
	closing = nullptr;
	if(commit)
	{
		const TextEditSession::CommitFunction committing = commit;
		committing(text);
	}
	// The wrapper's present parent is asked, not rowView, because the commit may have changed the
	// rows. A successful removeView leaves the parent's reference to be released here; the local
	// pointer drops the session's own.
	if(IPtr<UView> wrapper = std::move(fieldView))
	{
		if(UView* host = wrapper->getParent(); host && host->removeView(wrapper))
			wrapper->release();
	}
	if(onEnd)
	{
		const EndFunction ending = onEnd;
		ending(this);
	}
}

void TreeViewTextEditSession::onFocusChanged(IPlugView*, bool focused)
{
	IPtr<TreeViewTextEditSession> keep(this);
	if(!focused)
		endSession();
}

void TreeViewTextEditSession::onTextChanged(UI::Platform::ITextEditField*)
{
	IPtr<TreeViewTextEditSession> keep(this);
	if(listener && field)
	{
		Core::ReferencePtr<ITextEditSessionListener> told = listener;
		told->onTextChanged(this, readFieldText());
	}
}

bool TreeViewTextEditSession::onKeyDown(UI::Platform::ITextEditField*, const UI::Platform::KeyCode& key)
{
	using namespace TreeViewTextEditSessionDetail;
	IPtr<TreeViewTextEditSession> keep(this);
	if(!field)
		return false;
	// With a listener the keys are its business alone: Return and Escape do not end the session
	// here, and the listener's answer is passed on unchanged.
	if(listener)
	{
		Core::ReferencePtr<ITextEditSessionListener> told = listener;
		return told->onKey(this, UKeyCode(key.character, key.virtualKey, key.modifiers));
	}
	if(key.virtualKey == kEscapeKey)
	{
		// Escape puts the initial text back, which is then what the commit sees.
		setText(initialText.c_str(), int64(initialText.size()), false);
		endSession();
	}
	else if(key.virtualKey == kReturnKey)
		endSession();
	return false;
}

bool TreeViewTextEditSession::onKeyUpOrModifiers(UI::Platform::ITextEditField*, const UI::Platform::KeyCode& key)
{
	IPtr<TreeViewTextEditSession> keep(this);
	if(!listener || !field)
		return false;
	Core::ReferencePtr<ITextEditSessionListener> told = listener;
	return told->onPassOnKey(this, key);
}

// The field's rectangle is fixed at construction and does not follow the row, so a resize commits
// and closes the edit.
void TreeViewTextEditSession::viewSized(const UI::ViewEvent&)
{
	IPtr<TreeViewTextEditSession> keep(this);
	endSession();
}

void TreeViewTextEditSession::setText(const char16* text, int64 length, bool selectAll)
{
	if(!field)
		return;
	const uint32 units = TreeViewTextEditSessionDetail::unitsOf(text, length);
	field->setText(text ? text : u"", units);
	// The second argument is a length. For 5 units, selecting all passes 0 and 5, while 5 and 0
	// put the caret at the end.
	if(field)
		field->setSelection(selectAll ? 0 : units, selectAll ? units : 0);
}

} // namespace Quillmark::TreeView
