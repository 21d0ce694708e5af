/*
 * Turns mouse events into one tip popup at a time. trackMouse picks the view and its tip,
 * remembers them and starts the delay timer; onTimer or trackMouse itself then calls showTip,
 * which builds, places and opens the popup. Extended and plain tips share that path, because a
 * plain text is wrapped in a temporary item. The remembered view, item and text decide whether a
 * later move means a new tip, and hideTip(true) forgets them. While showTip runs, the busy flag
 * keeps the events it causes from tearing down the tip being made.
 */
#include "gui/controls/UToolTipHandler.h"

#include "base/CmString.h"
#include "components/GHTMLBrowser.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "core/System.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/controls/ControlTimer.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTipEx.h"
#include "gui/controls/UTipExController.h"
#include "gui/controls/UTipExItem.h"
#include "gui/controls/UTipexXmlHandler.h"
#include "gui/dialogs/UMonitors.h"
#include "gui/menus/UKeyCode.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/window/UPopupWindow.h"

#include <filesystem>

namespace Quillmark {

namespace UToolTipHandlerDetail {

constexpr const char16* kShowTooltipsText = u"Show Tooltips";
constexpr const char16* kMouseContext = u"[Mouse]";

const TranslatedString& showTooltipsName()
{
	static const TranslatedString text{kShowTooltipsText, "UToolTipHandler"};
	return text;
}

const TranslatedString& clickWord()
{
	static const TranslatedString text{u"Click[Mouse]", "UToolTipHandler"};
	return text;
}

// The word for a click: the translation cut before its context mark.
String clickText()
{
	String text(clickWord().text());
	const int32 mark = text.findFirst(kMouseContext);
	// A translation without the mark, or one that begins with it, is kept whole.
	if(mark > 0)
		text.remove(mark, -1);
	text.trim();
	return text;
}

String modifierText(uint8 modifier)
{
	String text;
	UKeyCode(0, 0, modifier).getDisplayString(text, true, true);
	return text;
}

// Replaces every occurrence of the word (any case) inside [from, to); answers the new end.
int32 replaceWord(String& text, int32 from, int32 to, const char16* word, const String& by, bool& replaced)
{
	// The end moves with each replacement because the text changes length, and the scan goes on
	// behind the inserted word so that it is not searched again. Replacing "CLICK" by "Tap" moves
	// the end back by 2.
	const String wanted(word);
	const int32 length = wanted.length();
	int32 at = from;
	while(at + length <= to)
	{
		if(text.compareAt(uint32(at), wanted, length, kCaseInsensitive) == 0)
		{
			text.remove(at, length);
			text.insertAt(at, by);
			to += by.length() - length;
			at += by.length();
			replaced = true;
		}
		else
			at++;
	}
	return to;
}

Rect slackFrame(const UWindow& window)
{
	Rect frame = window.getFrameRect();
	// A negative inset grows the frame: with a slack of 20, a frame from 100 to 200 reaches from
	// 80 to 220.
	frame.inset(-UToolTipHandler::kTipSlack);
	return frame;
}

// The tip view's skin: the application's "TipExView" when its skin has one, else this text.
constexpr const char8* kBuiltInSkin =
    "<skin><templates>"
    "<template name='TipExTitleAndExpansion'>"
    "<rowcol style='horizontal|equalsize' spacing='4,0,4,0'>"
    "<control class='ExpansionBox' name='expand' size='0,0,15,15' boxStyle='transparent' penCol='black'/>"
    "<textview name='title' size='0,0,10,20' maxwidth='400' style='auto-size' just='left'/>"
    "</rowcol></template>"
    "<template name='TipExExtendedView'>"
    "<rowcol style='vertical' spacing='4,1,4,0'>"
    "<variant condition='hasBrief'><textview name='brief' size='0,0,200,20' maxwidth='400' style='auto-size' just='left top'/></variant>"
    "<variant condition='hasLink'><button name='link' title='More...' size='0,0,100,scheme.buttonheight' style='push'/></variant>"
    "</rowcol></template>"
    "<template name='TipExView' attach='all' background='tooltipback' sizelimit='1,1,10000,10000'>"
    "<variant condition='hasTitle'>"
    "<variant condition='hasBrief OR hasLink'>"
    "<extensible name='expand' attach='all' style='bottom|resize|no-defsize' base='TipExTitleAndExpansion' extension='TipExExtendedView'/>"
    "</variant>"
    "<variant condition='NOT hasBrief AND NOT hasLink'>"
    "<rowcol style='horizontal' spacing='3,2,3,2' attach='all'>"
    "<font name='label' color='tooltipfore'>"
    "<textview name='title' size='0,0,0,0' maxwidth='400' style='auto-size' just='left'/>"
    "</font></rowcol></variant>"
    "</variant>"
    "<variant condition='NOT hasTitle'><view name='TipExExtendedView' attach='all'/></variant>"
    "</template></templates></skin>";

UIWizard* builtInWizard()
{
	// Parsed on first use and then kept for the rest of the process, so later tips reuse the same
	// description.
	static UIWizard* wizard = [] {
		auto* made = new UIWizard;
		made->parseDescription(kBuiltInSkin);
		return made;
	}();
	return wizard;
}

} // namespace UToolTipHandlerDetail

std::atomic<UToolTipHandler*> UToolTipHandler::single{nullptr};

UToolTipHandler::UToolTipHandler()
{
	// The table owns its items: the XML reader gives up its own reference when it adds one.
	tipTable.setOwnership(CmContainer::kOwned);
	attachToEvents();
}

UToolTipHandler::~UToolTipHandler()
{
	// Detaching hides the tip through hideTip, which does nothing while busy, so the timer and the
	// window are dropped here directly as well.
	detachFromEvents();
	dropTimer();
	closeTipWindow();
	tipTable.removeAll();
}

UToolTipHandler* UToolTipHandler::instance(bool create)
{
	return Singleton::instance(single, create);
}

void UToolTipHandler::attachToEvents()
{
	// The registered flag pairs each registration with one unregistration, so repeated calls do no
	// harm. With tips switched off nothing is registered.
	if(enabled && !registered)
		registered = UEventHandler::registerHandler(this);
}

void UToolTipHandler::detachFromEvents()
{
	hideTip(true);
	if(registered)
		UEventHandler::unregisterHandler(this);
	registered = false;
}

void UToolTipHandler::notifyViewRemoved(UView* view)
{
	// Asks without creating: a view that goes away is no reason to make a handler.
	if(UToolTipHandler* handler = instance(false))
		handler->viewRemoved(view);
}

const Preferences::Path& UToolTipHandler::showTipsPath()
{
	using namespace Preferences;
	static const Path path = [] {
		Path made;
		made.setCategory(preferenceText(PreferenceText::accessibility))
		    .setPage(preferenceText(PreferenceText::mouseAndZoom))
		    .setSection(preferenceText(PreferenceText::mouseBehavior))
		    .setName(UToolTipHandlerDetail::showTooltipsName());
		return made;
	}();
	return path;
}

void UToolTipHandler::registerPreference()
{
	Preferences::IManager* manager = Preferences::getManager();
	UToolTipHandler* handler = instance(true);
	if(!manager || !handler)
		return;
	// The default of true matches the initial value of enabled, so the handler and the preference
	// agree before the first change notice.
	Preferences::Definition definition{Preferences::Value(true)};
	definition.listener = handler;
	definition.defaultsGroup = Preferences::SettingsNames::kApplicationSection;
	definition.defaultsKey = Preferences::SettingsNames::kShowTips;
	definition.keyCommandName = "General - Show Tips";
	manager->addPreference(definition, showTipsPath());
}

void UToolTipHandler::setShowTooltips(bool on)
{
	// Writes the preference only; the handler's own enabled flag changes in
	// preferenceValueChanged.
	Preferences::setValue(showTipsPath(), Preferences::Value(on));
}

void UToolTipHandler::unescapeText(String& text)
{
	text.replace(u"\\n", u"\n");
	text.replace(u"\\t", u"\t");
}

void UToolTipHandler::expandMarkup(String& text)
{
	expandMarkup(text, UToolTipHandlerDetail::clickText());
}

void UToolTipHandler::expandMarkup(String& text, const String& clickWord)
{
	using namespace UToolTipHandlerDetail;
	// Each pass replaces inside the first bracket pair at or after the last replaced one.
	int32 searchFrom = 0;
	while(true)
	{
		// Example with the click word "Tap": in "[Click] it" the brackets stand at 0 and 6, the
		// replacement moves the end to 4, and the text becomes "<Tap> it"; the next search starts
		// at 5. A pair holding none of the words ends the expansion, so it and the text behind it
		// stay as written.
		const int32 open = text.findNext(searchFrom, u'[');
		if(open < 0)
			return;
		const int32 close = text.findNext(open + 1, u']');
		if(close < 0)
			return;
		bool replaced = false;
		int32 end = close;
		// Each call takes the end left by the one before, since earlier replacements may have
		// moved the closing bracket.
		end = replaceWord(text, open + 1, end, u"ALT", modifierText(UKeyCode::kOption), replaced);
		end = replaceWord(text, open + 1, end, u"SHIFT", modifierText(UKeyCode::kShift), replaced);
		end = replaceWord(text, open + 1, end, u"CTRL", modifierText(UKeyCode::kCommand), replaced);
		end = replaceWord(text, open + 1, end, u"CLICK", clickWord, replaced);
		if(!replaced)
			return;
		text.setChar16(uint32(open), u'<');
		text.setChar16(uint32(end), u'>');
		// The replacement may itself hold brackets (a translated click word): go on behind it.
		searchFrom = end + 1;
	}
}

// ---- state ----

bool UToolTipHandler::isTipWindow(const UWindow* window) const
{
	return window && window == static_cast<const UWindow*>(tipWindow.get());
}

bool UToolTipHandler::isExtendedTipShown() const
{
	// Plain tips have a current item too; only the temporary flag tells them from extended ones.
	return tipWindow.get() && currentItem && !currentItem->isTemporary();
}

bool UToolTipHandler::isMouseOverTip() const
{
	UPopupWindow* window = tipWindow.get();
	UDesktop* desktop = UDesktop::getInstance();
	Point mouse;
	return window && desktop && desktop->getMousePosition(mouse) && UToolTipHandlerDetail::slackFrame(*window).pointInside(mouse);
}

void UToolTipHandler::dropTimer()
{
	if(delayTimer)
	{
		// Stopped before the reference is given up, so that no further tick is due from a timer
		// the handler has let go.
		delayTimer->stop();
		delayTimer->release();
	}
	delayTimer = nullptr;
}

void UToolTipHandler::closeTipWindow()
{
	// The local reference keeps the popup alive through close(), during which onWindowOpen already
	// clears tipWindow.
	IPtr<UPopupWindow> window(tipWindow.get());
	if(window)
		// Its own closing notice arrives meanwhile and is recognised as the tip's.
		window->close();
	tipWindow = nullptr;
}

void UToolTipHandler::hideTip(bool reset)
{
	// Making the popup can raise window events that lead here; acting on them would clear the view
	// and item showTip is still using.
	if(busy)
		return;
	dropTimer();
	closeTipWindow();
	// Without reset only the timer and popup go, and the remembered target stays.
	if(!reset)
		return;
	currentView = nullptr;
	currentItem.reset();
	currentText = String();
	hotRect = Rect();
}

void UToolTipHandler::viewRemoved(UView* view)
{
	// Forgotten also while busy: the pointer must never outlive the view.
	if(!view || currentView.address() != view)
		return;
	if(busy)
	{
		// showTip checks currentView after making the popup and gives the tip up when it finds it
		// cleared here.
		currentView = nullptr;
		return;
	}
	hideTip(true);
}

// ---- the mouse ----

bool UToolTipHandler::onMouseMoved(UWindow* window)
{
	if(!window || isTipWindow(window) || !window->isVisible())
		return false;
	Point where;
	if(window->getMouseLocation(where))
		trackMouse(window, where);
	return false;
}

void UToolTipHandler::trackMouse(UWindow* window, const Point& where)
{
	if(!enabled || !window || isTipWindow(window))
		return;
	// Keeps the handler alive through the calls into views and windows below.
	IPtr<UToolTipHandler> keep(this);
	// The mouse may cross onto an extended tip to reach its link or expander, so nothing is
	// tracked while it is on the tip or within the slack around it. Plain tips get no such grace.
	if(isExtendedTipShown())
	{
		Point screen = where;
		window->convertToScreen(screen);
		if(UToolTipHandlerDetail::slackFrame(*tipWindow.get()).pointInside(screen))
			return;
	}
	UView* found = window->findLastViewAtIf(where, [](const UView* view) { return UTipEx::canToolTip(const_cast<UView*>(view)); }, true);
	if(found && UDesktop::getInstance() && static_cast<CmObject*>(found) == static_cast<CmObject*>(UDesktop::getInstance()))
		found = nullptr;
	// Leaving all views with tips also clears the memory of the last one, so coming back to it
	// shows its tip again.
	if(!found)
	{
		hideTip(true);
		return;
	}
	IPtr<UView> target(found);
	// An item from the tip table wins; the view's own tool-tip text is asked for only when there
	// is none.
	UTipExItem* item = findTipExItem(target);
	String text;
	Rect hot;
	if(!item)
	{
		Point local = where;
		target->windowToLocal(local);
		if(auto* control = castTo<UControl>(target.get()))
			control->getTooltip(local, text);
		else
			target->getTooltip(text);
		unescapeText(text);
		if(!hot.isEmpty() && !hot.pointInside(local))
			hot = Rect();
		if(text.isEmpty())
		{
			hideTip(true);
			return;
		}
		expandMarkup(text);
	}
	// Moves inside the same view with the same item or text change nothing: a pending delay is not
	// restarted, and a tip closed by a press stays closed.
	if(target.get() == currentView.get())
	{
		if(item && item == currentItem.get())
			return;
		if(!item)
		{
			if(!hot.isEmpty() && hot != hotRect)
			{
				hideTip(true);
				return;
			}
			if(text.compare(currentText) == 0)
				return;
		}
	}
	// Read before hideTip closes the window. With a tip already open, the next one appears at once
	// instead of after the delay.
	const bool wasShown = tipWindow.get() != nullptr;
	hideTip(true);
	currentView = target.get();
	currentText = text;
	hotRect = hot;
	if(item)
		currentItem = item;
	else
	{
		// Wrapping the text in an item lets showTip and createTipView treat both kinds of tip
		// alike. The flag keeps findTipExItem from taking this item for an extended tip later.
		currentItem = owned(new UTipExItem("temporary", UTipExItem::kTemporary));
		currentItem->setTitle(text);
		target->setObject("TipExItem", currentItem.get(), 2);
	}
	if(wasShown || showDelay < 1)
	{
		Point screen = where;
		window->convertToScreen(screen);
		showTip(screen);
		return;
	}
	dropTimer();
	delayTimer = ControlTimer::create(this, uint32(showDelay));
}

void UToolTipHandler::onTimer(Timer* timer)
{
	// A late notice from a timer that was already replaced or dropped is ignored.
	if(timer != delayTimer)
		return;
	IPtr<UToolTipHandler> keep(this);
	dropTimer();
	Point mouse;
	UDesktop* desktop = UDesktop::getInstance();
	// The tip opens where the mouse is now, which may differ from where it was when the delay
	// began.
	if(currentView.get() && currentItem && desktop && desktop->getMousePosition(mouse))
		showTip(mouse);
}

UView* UToolTipHandler::createTipView(UTipExItem* item, UView* view)
{
	IPtr<UTipExController> controller = owned(UTipExController::create(view, item));
	if(!controller)
		return nullptr;
	UIWizard* application = UIWizard::getActiveWizard();
	UIDescription* description = application ? application->getDescription() : nullptr;
	// An application skin without a "TipExView" template falls through to the built-in one.
	if(description && description->getTemplate("TipExView"))
		return application->createView("TipExView", controller.get(), nullptr);
	UScheme::ScopedCurrent scheme(UScheme::getCurrent(UScheme::getDefault()));
	return UToolTipHandlerDetail::builtInWizard()->createView("TipExView", controller.get(), nullptr);
}

void UToolTipHandler::showTip(const Point& mouse)
{
	// One popup at a time: callers hide the old tip first, and a second call while one is open
	// does nothing.
	if(tipWindow.get() || !currentItem)
		return;
	IPtr<UToolTipHandler> keep(this);
	IPtr<UView> view(currentView.get());
	UWindow* owner = view ? view->getWindow() : nullptr;
	// A view that is gone or no longer in a window has no owner for the popup, so no tip is made.
	if(!owner)
		return;
	IPtr<UView> content = owned(createTipView(currentItem, view));
	auto* base = castTo<UBaseView>(content.get());
	if(!base)
		return;
	// A tip never takes the keyboard: where the platform hands a popup the keyboard by a grab,
	// a tip under the resting pointer would swallow every key meant for the window beneath.
	base->setWindowStyle(base->getWindowStyle() | int32(UWindow::kStyleNoActivate));
	// From here until the flag is cleared, hideTip, onMouseDown and onWindowOpen leave the state
	// alone. Every way out below has to clear it, or tips could neither be hidden nor replaced.
	busy = true;
	IPtr<UWindow> made = base->setWindowState(UBaseView::kPopup, 0, 0, owner, -1);
	auto* popup = castTo<UPopupWindow>(made.get());
	// The view may have been removed while the window was made; viewRemoved then cleared
	// currentView, and the unopened popup is closed again.
	if(!popup || !currentView.get())
	{
		busy = false;
		if(made)
			made->close();
		return;
	}
	// Placement: below the mouse, or right under a control or a short view; inside the work
	// area of the monitor under the mouse (the desktop's bounds when no monitor has it).
	const Point size(popup->getFrameRect().getWidth(), popup->getFrameRect().getHeight());
	Point topLeft(0, 0), bottomLeft(0, view->getFrameRect().getHeight());
	view->localToScreen(topLeft);
	view->localToScreen(bottomLeft);
	// For a control or a view lower than 30 the tip must not cover the view itself. With the mouse
	// at 280 and the control's bottom at 300, the tip would start at 290 and is moved down to 300.
	const bool hugs = castTo<UControl>(view.get()) || view->getHeight() < kShortViewHeight;
	int32 x = mouse.x;
	int32 y = mouse.y + kMouseGap;
	if(y < bottomLeft.y && hugs)
		y = bottomLeft.y;
	Rect area;
	bool haveArea = false;
	if(UI::IMonitors* monitors = UMonitors::instance())
		for(int32 index = 0; index < monitors->getCount() && !haveArea; index++)
		{
			// The full rectangle decides which monitor has the mouse, so a mouse over an area
			// outside the work area still finds its monitor; the work area is then what limits the
			// tip.
			Rect whole;
			if(monitors->getMonitorRect(index, false, whole) == 0 && whole.pointInside(mouse))
				haveArea = monitors->getMonitorRect(index, true, area) == 0;
		}
	if(!haveArea)
		if(UDesktop* desktop = UDesktop::getInstance())
		{
			area = desktop->getBounds();
			haveArea = !area.isEmpty();
		}
	if(haveArea)
	{
		// The sum is taken in 64 bits so that it cannot overflow. With a right edge of 1920 and a
		// width of 200, x = 1800 would reach 2000 and becomes 1719.
		if(int64(size.x) + x >= area.right)
			x = area.right - size.x - 1;
		// A tip that does not fit below flips above instead of sliding up under the mouse. For a
		// tall view with the mouse at 1060, a bottom of 1080 and a height of 50, y goes from 1070
		// to 1007.
		if(int64(size.y) + y >= area.bottom)
			y = hugs ? topLeft.y - size.y : mouse.y - size.y - kAboveMouseGap;
	}
	popup->setPosition(Point(x, y));
	if(autoCloseDelay > 0)
		popup->setAutoCloseDelay(autoCloseDelay);
	// Set before open(), so that the notices opening raises are recognised as the tip's own.
	tipWindow = popup;
	popup->open();
	busy = false;
}

bool UToolTipHandler::onMouseDown(UWindow* window, uint16)
{
	if(isTipWindow(window) || busy)
		return false;
	// The view, item and text stay: the same tip does not come back before the mouse leaves.
	dropTimer();
	closeTipWindow();
	return false;
}

bool UToolTipHandler::onMouseWheel(UWindow* window, int32, int32, int32, int32)
{
	// Scrolling moves content under the mouse, so it closes the tip just as a press does.
	return onMouseDown(window, 0);
}

void UToolTipHandler::onMouseExit(UWindow* window)
{
	if(!window || isTipWindow(window))
		return;
	// Moving off the window onto an extended tip, or into the slack around it, is not leaving.
	if(isExtendedTipShown() && isMouseOverTip())
		return;
	hideTip(true);
}

void UToolTipHandler::onWindowMoved(UWindow* window)
{
	// The tip's own placement also counts as a window move and must not close it.
	if(!isTipWindow(window))
		hideTip(true);
}

void UToolTipHandler::onWindowOpen(UWindow* window, bool isOpen)
{
	if(isTipWindow(window))
	{
		// The popup can close without the handler asking, for instance by its auto-close delay.
		// The view and item are kept, so the tip does not reopen while the mouse stays on the same
		// view.
		if(!isOpen)
		{
			dropTimer();
			tipWindow = nullptr;
		}
		return;
	}
	if(!busy)
		hideTip(true);
}

void UToolTipHandler::onApplicationActivate(bool active)
{
	if(!active)
		hideTip(true);
}

void UToolTipHandler::preferenceValueChanged(std::u16string_view, const Preferences::Value& value)
{
	const bool* on = value.getIf<bool>();
	// Values that are not a bool, and repeats of the current state, are ignored.
	if(!on || *on == enabled)
		return;
	// Set before attaching, because attachToEvents registers only when enabled is true.
	enabled = *on;
	if(enabled)
		attachToEvents();
	else
		detachFromEvents();
}

// ---- extended tips ----

bool UToolTipHandler::loadTipEx(const char8* folder)
{
	namespace fs = std::filesystem;
	// The error-code overloads report a missing or unreadable folder as false instead of throwing.
	std::error_code error;
	if(!folder || !*folder || !fs::is_directory(folder, error))
		return false;
	fs::path language = fs::path(folder) / System::getLanguageCode(System::getLanguage());
	if(!fs::is_directory(language, error))
	{
		// Language 0 is the fallback when the current language has no folder; if it is the current
		// one, there is nothing left to try.
		if(System::getLanguage() == 0)
			return false;
		language = fs::path(folder) / System::getLanguageCode(0);
		if(!fs::is_directory(language, error))
			return false;
	}
	// The old tips are dropped only once a language folder is found, so the failures above leave
	// the loaded table as it was.
	hideTip(true);
	tipTable.removeAll();
	const std::string native = language.string();
	// Links in the tip file are relative to the language folder. The path is percent-encoded and
	// the base ends in a slash, so openLink only has to append the link.
	linkBase = String("file://", kCP_UTF8, -1, true);
	linkBase.append(String(UTipEx::percentEncodedPath(native).c_str(), kCP_UTF8, -1, true));
	linkBase.append(u"/");
	const std::string file = (language / "tipex.xml").string();
	// The stream refers to its path: the path lives longer.
	IPtr<FNPath> path = owned(new FNPath(String(file.c_str(), kCP_UTF8, -1, true).text16(), FPath::kFile));
	IPtr<FStream> stream;
	if(FNFileSystem* fileSystem = FNFileSystem::instance())
		stream = owned(fileSystem->openFile(path.get(), 0, nullptr));
	String parseError;
	if(stream && UTipexXmlHandler::read(stream.get(), tipTable, parseError))
		return true;
	// Items read before the error are already in the table; they are removed so that no partly
	// loaded set remains.
	tipTable.removeAll();
	linkBase = String();
	// A file that could not be opened fails silently; the alert is for one that was opened but did
	// not parse.
	if(stream)
	{
		Alert::Configuration configuration;
		configuration.kind = Alert::kCritical;
		String message(file.c_str(), kCP_UTF8, -1, true);
		message.append(u":\n").append(parseError);
		configuration.message = message.text16();
		if(Alert::IDialog* dialog = Alert::getDialog())
			dialog->run(configuration);
	}
	return false;
}

UTipExItem* UToolTipHandler::findTipExItem(UView* view)
{
	const char8* id = view ? view->getTipExID() : nullptr;
	if(!id)
		return nullptr;
	// An item found earlier is kept on the view, which spares the table search on every mouse
	// move. A temporary one left there by a plain tip is passed over.
	if(FStringIDAttribute* attribute = view->find("TipExItem"))
		if(CmObject* object = attribute->getObject(); object && object->isTypeOf(UTipExItem::kClassName, true))
		{
			auto* cached = static_cast<UTipExItem*>(object);
			if(!cached->isTemporary())
				return cached;
		}
	// An item with just the ID serves as the search key, since hashing and comparing look at
	// nothing else.
	IPtr<UTipExItem> key = owned(new UTipExItem(id));
	auto* found = static_cast<UTipExItem*>(tipTable.find(key.get()));
	if(found)
		view->setObject("TipExItem", found, 2);
	return found;
}

bool UToolTipHandler::openLink(UTipExItem* item)
{
	// Without a loaded tip file linkBase is empty, and no address can be formed.
	if(!item || item->getLink().isEmpty() || linkBase.isEmpty())
		return false;
	String address(linkBase);
	address.append(item->getLink());
	GHTMLBrowser browser;
	return browser.openURL(address.text16());
}

} // namespace Quillmark
