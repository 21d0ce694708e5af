/*
 * Binds the controls of a find dialog to a container of tagged values and searches the attached
 * editor when they change. The constructor fills the values from the defaults group, the stored
 * history and the editor's selection; after that, changes arrive in update(), which searches, or
 * closes the dialog and saves. find() puts the text at the front of the history, runs the search
 * and posts a message to the controller itself, so that notify() can move the focus to the text
 * control afterwards. The controller is registered as an event handler from the end of
 * construction until its destructor.
 */
#include "gui/controls/UTextFindConroller.h"

#include "base/Buffer.h"
#include "base/CmLinkedList.h"
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "components/FGlobalDefaultPool.h"
#include "core/WeakAddressRef.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UValueContainer.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/StringListValue.h"
#include "gui/window/UWindow.h"

#include <cstring>

namespace Quillmark {

namespace TextFindDetail {

constexpr const char8* kTemplateName = "FindTextDialog";
constexpr uint8 kEscapeKey = 6;
// A selection read as UTF-16 with its terminator below this many bytes is short enough.
constexpr uint32 kMaxSelectionBytes = (UTextFindConroller::kMaxSelectionChars + 1) * 2 + 1;

// The control names and the menu name are the ones makeValues() registers, through which
// getValue() finds the value for each control.
const char8* const kBuiltInTemplate =
    "<skin><templates>"
    "<template name=\"FindTextDialog\" title=\"Find\" style=\"panelstyle|rememberpos|focusnavigation\" "
    "size=\"50,50,320,90\">"
    "<font name=\"label\"><control class=\"combobox\" name=\"findText\" menu=\"history\" size=\"10,10,200,20\" "
    "style=\"border\" just=\"left\"/></font>"
    "<button name=\"findNext\" title=\"Find Next\" size=\"230,10,80,scheme.buttonheight\" attach=\"left\"/>"
    "<button name=\"close\" title=\"Close\" size=\"230,findNext.bottom+5,80,scheme.buttonheight\" attach=\"left\"/>"
    "<checkbox name=\"matchCase\" title=\"Match case\" size=\"10,40,10,20\" attach=\"left\"/>"
    "<checkbox name=\"matchWholeWord\" title=\"Match whole word\" size=\"10,60,10,20\" attach=\"left\"/>"
    "</template></templates></skin>";

// Gives null for a missing container, a missing value or a value of another class, so callers test
// the result before they use it.
Binding::StringListValue* historyOf(UValueContainer* values)
{
	Binding::Value* value = values ? values->findValue(UTextFindConroller::kHistoryTag) : nullptr;
	return value && value->isTypeOf(Binding::StringListValue::kClassName, true)
	           ? static_cast<Binding::StringListValue*>(value)
	           : nullptr;
}

// Null without a buffer or when its view is not a text editor. The view is looked up at each use
// instead of being stored.
UTextEditorView* editorOf(UTextEditorBuffer* buffer)
{
	return buffer ? castTo<UTextEditorView>(buffer->getView()) : nullptr;
}

} // namespace TextFindDetail

// ---- construction ----

UTextFindConroller::UTextFindConroller(UTextEditorBuffer* buffer, const char8* settingsName)
: values(new UValueContainer), buffer(buffer), settingsName(settingsName ? settingsName : "")
{
	// This reference is held until the destructor; a controller without a buffer is allowed and
	// simply has no editor to search.
	if(buffer)
		buffer->addRef();
	FDefaults* group = settingsGroup();
	if(group)
		historyList = storedHistory(*group);
	// The history value has to exist before the stored entries can be copied into it below.
	makeValues(group);

	Binding::StringListValue* history = TextFindDetail::historyOf(values);
	if(history && historyList)
	{
		// Copies in stored order, so the latest search stays first; entries beyond kMaxHistory are
		// left out.
		for(int32 index = 0; index < historyList->count() && history->getCount() < kMaxHistory; index++)
		{
			// Entries that are no text are skipped.
			auto* entry = castTo<CmString>(historyList->at(index));
			if(!entry)
				continue;
			String text;
			text.assign(static_cast<const ConstString&>(*entry));
			text.toWideString(kCP_UTF8);
			history->addString(text.text16() ? text.text16() : u"");
		}
	}

	// The first find text: a short selection of the editor, else the latest search.
	Binding::Value* findText = values->findValue(kFindTextTag);
	bool fromSelection = false;
	if(UTextEditorView* editor = TextFindDetail::editorOf(buffer))
	{
		Buffer selected;
		// The limit is (23 + 1) * 2 + 1 = 49 bytes: 23 characters with their two-byte terminator
		// make 48 and pass, 24 characters make 50 and do not.
		if(editor->getSelectedText(selected) && selected.getFill() < TextFindDetail::kMaxSelectionBytes)
		{
			findText->fromString(reinterpret_cast<const char16*>(selected.data()));
			fromSelection = true;
		}
	}
	if(!fromSelection && history && history->getCount() > 0)
		findText->fromString(history->getStringAt(0));

	// Cleared only once the last value is filled; cleared any earlier, a change of the find text
	// above could already run find().
	constructing = false;
	UEventHandler::registerHandler(this);
}

// The copy takes its own reference on the buffer but points at the same stored history list, so of
// two controllers the one that saves last decides what is stored. A pending focus request stays
// with the original.
UTextFindConroller::UTextFindConroller(const UTextFindConroller& other)
: FController(other), values(new UValueContainer), buffer(other.buffer), settingsName(other.settingsName),
  historyList(other.historyList)
{
	if(buffer)
		buffer->addRef();
	// Values of its own, reporting to this copy, with the original's contents.
	makeValues(nullptr);
	// The tags run without a gap from 0 to 5, so this loop reaches each value makeValues() adds.
	for(int32 tag = kFindTextTag; tag <= kHistoryTag; tag++)
		if(Binding::Value* mine = values->findValue(tag))
			if(Binding::Value* theirs = other.values->findValue(tag))
				mine->copyValueFrom(theirs);
	if(Binding::StringListValue* mine = TextFindDetail::historyOf(values))
		if(Binding::StringListValue* theirs = TextFindDetail::historyOf(other.values))
			for(int32 index = 0; index < theirs->getCount(); index++)
				mine->addString(theirs->getStringAt(index));
	constructing = false;
	UEventHandler::registerHandler(this);
}

UTextFindConroller::~UTextFindConroller()
{
	if(buffer)
		buffer->release();
	buffer = nullptr;
	UEventHandler::unregisterHandler(this);
	// A "requestFocus" message may still be queued for this controller; left there, it would be
	// delivered to a destroyed object.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(self(), static_cast<FMessage*>(nullptr));
	forgetPendingFocus();
	if(values)
		values->release();
	values = nullptr;
}

// Each value gets this controller as its listener, which is how changes reach update(). The name
// serves getValue(), the tag serves update() and find(). Without a group the two options keep
// their initial state.
void UTextFindConroller::makeValues(FDefaults* group)
{
	values->addStringValue(self(), kFindTextTag, "findText");
	values->addValue(self(), kFindNextTag, "findNext");
	values->addValue(self(), kCloseTag, "close");
	Binding::Value* matchCase = values->addValue(self(), kMatchCaseTag, "matchCase");
	Binding::Value* wholeWord = values->addValue(self(), kMatchWholeWordTag, "matchWholeWord");
	values->insertValue(new Binding::StringListValue, self(), kHistoryTag, "history");
	if(group)
	{
		matchCase->setValue(group->getIntValue("Match Case"));
		wholeWord->setValue(group->getIntValue("Match Whole Word"));
	}
}

// The result is tested by its callers: without a group the dialog still works, but nothing is
// loaded or stored.
FDefaults* UTextFindConroller::settingsGroup() const
{
	return FGlobalDefaultPool::instance().getDefaults(settingsName.text8() ? settingsName.text8() : "", 0, true);
}

CmLinkedList* UTextFindConroller::storedHistory(FDefaults& group)
{
	// A stored "FindHistory" that is no list is replaced by an empty one.
	if(auto* stored = castTo<CmLinkedList>(group.getObject("FindHistory", "CmLinkedList")))
		return stored;
	IPtr<CmLinkedList> fresh = owned(new CmLinkedList);
	fresh->setOwnership(CmContainer::kOwned);
	group.setObject("FindHistory", fresh);
	// Asks the group again instead of returning the new list, so the caller gets the object the
	// group really holds.
	return castTo<CmLinkedList>(group.getObject("FindHistory", "CmLinkedList"));
}

// ---- values ----

Binding::Value* UTextFindConroller::getValue(const char8* name)
{
	return values ? values->getValue(name) : nullptr;
}

// Moves a known text to the front instead of listing it twice: with a, b, c in the history,
// remembering c gives c, a, b. A new text on a full history makes 32 entries, and the loop drops
// the oldest.
void UTextFindConroller::remember(const char16* text)
{
	Binding::StringListValue* history = TextFindDetail::historyOf(values);
	if(!history)
		return;
	const int32 index = history->indexOfString(text);
	if(index >= 0)
		history->removeStringAt(index);
	history->addStringFirst(text);
	while(history->getCount() > kMaxHistory)
		history->removeStringAt(history->getCount() - 1);
}

// Reads everything from the values, so it works the same whether a control or other code starts
// it. An empty text returns before the history is touched.
bool UTextFindConroller::find()
{
	Binding::Value* findText = values->findValue(kFindTextTag);
	UTextEditorView* editor = TextFindDetail::editorOf(buffer);
	if(!findText || !editor)
		return false;
	String text;
	findText->toString(text);
	text.toWideString(kCP_UTF8);
	if(text.isEmpty())
		return false;
	// Keeps the editor alive for the whole call, whatever the search sets off.
	IPtr<UTextEditorView> keepEditor(editor);
	// Done before the search, so a text that is not found enters the history too.
	remember(text.text16());
	int32 flags = 0;
	if(values->getTagValue(kMatchCaseTag) != 0)
		flags |= UTextEditorView::kFindMatchCase;
	if(values->getTagValue(kMatchWholeWordTag) != 0)
		flags |= UTextEditorView::kFindWholeWord;
	const bool found = editor->find(text.text16(), flags);
	// The focus request is made whether or not there was a match. It is posted because find() can
	// run inside update(), while a control is still reporting its change.
	if(UWindow* window = dialogWindow())
		if(UView* control = findTextControl(window, true))
			requestFocusLater(control);
	return found;
}

void UTextFindConroller::saveSettings()
{
	FDefaults* group = settingsGroup();
	if(!group)
		return;
	// Still null when no defaults group was available during construction.
	if(!historyList)
		historyList = storedHistory(*group);
	if(historyList)
	{
		// The list is refilled in place, so the group keeps the same object. It is set to own its
		// entries before the new strings go in, because nothing here releases them.
		historyList->removeAll();
		historyList->setOwnership(CmContainer::kOwned);
		if(Binding::StringListValue* history = TextFindDetail::historyOf(values))
			for(int32 index = 0; index < history->getCount() && index < kMaxHistory; index++)
			{
				historyList->addLast(new CmString(history->getStringAt(index)));
			}
	}
	group->setInt("Match Case", values->getTagValue(kMatchCaseTag));
	group->setInt("Match Whole Word", values->getTagValue(kMatchWholeWordTag));
}

void UTextFindConroller::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	// Filling the values while the controller is made searches nothing.
	if(constructing || !value || !values || !values->containsValue(value))
		return;
	// Searching or closing may drop the last outside reference to this controller while the switch
	// is still running.
	IPtr<UTextFindConroller> keep(this);
	switch(value->getTag())
	{
	// A changed find text searches at once, without Find Next.
	case kFindTextTag:
		find();
		break;
	case kFindNextTag:
		// Only a non-zero value acts, so a button falling back to 0 does not search a second time.
		if(value->getValue() != 0)
			find();
		break;
	case kCloseTag:
		if(value->getValue() != 0)
			if(UWindow* window = dialogWindow())
			{
				// The close is deferred, so the values are still there for saveSettings() to read.
				window->closeDeferred();
				saveSettings();
			}
		break;
	default:
		break;
	}
}

void UTextFindConroller::update(FUnknown* changed, int32 message)
{
	CmObject::update(changed, message);
}

// ---- the dialog ----

const char8* UTextFindConroller::getBuiltInTemplate()
{
	return TextFindDetail::kBuiltInTemplate;
}

// The desktop is searched each time, so no window pointer is kept that could outlive its window.
// Null when there is no desktop or no such window.
UWindow* UTextFindConroller::dialogWindow() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop ? desktop->findWindowByController(const_cast<UTextFindConroller*>(this)) : nullptr;
}

// Walks depth first: a child is tested, then everything below it, then its next sibling; the root
// itself is not tested. Controls match by the identity of their value and not by name, so a custom
// template may name them freely.
UView* UTextFindConroller::findTextControl(UView* root, bool openOnly) const
{
	Binding::Value* findText = values->findValue(kFindTextTag);
	for(int32 index = 0; root && findText && index < root->getChildCount(); index++)
	{
		UView* child = root->getChild(index);
		if(auto* control = castTo<UControl>(child); control && control->getValue() == findText &&
		                                              (!openOnly || control->isOpen()))
			return control;
		if(UView* below = findTextControl(child, openOnly))
			return below;
	}
	return nullptr;
}

// Does nothing when no request is pending, so it can be called at any point.
void UTextFindConroller::forgetPendingFocus()
{
	pendingFocus = nullptr;
	if(Core::WeakAddressRef* alive = pendingFocusAlive)
	{
		pendingFocusAlive = nullptr;
		alive->release();
	}
}

void UTextFindConroller::requestFocusLater(UView* view)
{
	FMessenger* messenger = FMessenger::instance();
	if(!messenger || !view)
		return;
	forgetPendingFocus();
	pendingFocus = view;
	// The stored address alone cannot tell whether the view still exists; this weak reference
	// answers that when the message arrives.
	pendingFocusAlive = Core::WeakAddressRef::add(static_cast<Core::WeakGuard*>(view)->address());
	auto* message = new FMessage("requestFocus");
	message->setObject("view", view, 0);
	// The messenger takes the message over.
	messenger->postMessage(self(), message, false, 0);
}

int32 UTextFindConroller::notify(FMessage* message)
{
	if(!message)
		return 0;
	if(message->nameEquals("ModelCompare"))
		return message->getObject("Model") == static_cast<CmObject*>(buffer) ? 1 : 0;
	if(message->nameEquals("requestFocus"))
	{
		CmObject* named = message->getObject("view");
		// The message we posted holds no reference: its view is only touched while it lives.
		if(named && named == pendingFocus)
		{
			// Read before forgetPendingFocus(), which releases the weak reference and clears it.
			const bool alive = pendingFocusAlive && pendingFocusAlive->isAlive();
			forgetPendingFocus();
			if(!alive)
				return 1;
		}
		if(auto* view = castTo<UView>(named))
		{
			IPtr<UView> keep(view);
			view->takeFocus();
		}
		return 1;
	}
	// The window is not open yet, so the search for the control must accept closed ones too.
	if(message->nameEquals("Before Open"))
	{
		if(auto* window = castTo<UWindow>(message->getObject("Window")))
			if(UView* control = findTextControl(window, false))
				control->takeFocus();
		return 1;
	}
	return 0;
}

// Handles the key only when there is a dialog to close; otherwise it returns false and the key
// stays unhandled. The stored settings are left as they were.
bool UTextFindConroller::onKeyDown(const UKeyCode& key)
{
	if(key.virtualKey != TextFindDetail::kEscapeKey || key.modifiers != 0)
		return false;
	UWindow* window = dialogWindow();
	if(!window)
		return false;
	window->closeDeferred();
	return true;
}

UWindow* UTextFindConroller::openDialog(UTextFindConroller* controller, UWindow* parent, const char8* templateName)
{
	if(!controller)
		return nullptr;
	const bool builtIn = !templateName;
	const char8* name = templateName ? templateName : TextFindDetail::kTemplateName;
	UIWizard* wizard = UIWizard::getActiveWizard();
	if(!wizard)
		return nullptr;
	UIDescription* description = wizard->getDescription();
	// The built-in template is parsed only when the caller named none and the active skin has none
	// of that name, so a skin's own version takes precedence.
	if(builtIn && (!description || !description->getTemplate(name)))
		wizard->parseDescription(TextFindDetail::kBuiltInTemplate);
	IPtr<UView> root = owned(wizard->createView(name, controller, nullptr));
	auto* base = castTo<UBaseView>(root.get());
	if(!base)
		return nullptr;
	base->setSettingsName(controller->settingsName.text8());
	IPtr<UWindow> window = base->setWindowState(3);
	if(!window)
		return nullptr;
	UWindow* owner = parent ? parent : UDesktop::getInstance();
	// A window that already has an owner keeps it, and a window is never added to itself.
	if(owner && owner != window.get() && !window->getOwnerWindow())
		owner->addChildWindow(window);
	window->setCanBecomeKey(true);
	// The caller gets a plain pointer without a reference; the local one is given up on return.
	return window.get();
}

} // namespace Quillmark
