/*
 * Lets the user minimize, restore, close or activate windows picked from a tree. The mode menu and
 * the buttons are tagged values: a change arrives in update, which passes the tag to runCommand,
 * and that works on a held list of windows. Selection changes come back through
 * windowsSelectionChanged and decide which values are enabled. openWindowsBrowser builds the
 * controller and its view, or activates a browser that is already open.
 */
#include "gui/trees/WindowsBrowserController.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "components/TranslatedString.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeView.h"
#include "gui/values/StringListValue.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <cstring>
#include <vector>

namespace Quillmark {

namespace WindowsBrowserDetail {

constexpr int32 kChanged = 1;
// The tree from the template has one option bit more than the one built in code: 0x443A is 0x43A
// plus 0x4000.
constexpr int32 kTemplateTreeOptions = 0x443A;
constexpr int32 kDefaultTreeOptions = 0x43A;
constexpr uint64 kTreeStyle = 0x18803;
constexpr int32 kHeaderHeight = 16;
constexpr int32 kWindowStyle = 0x30F1;
constexpr int32 kLayoutSize = 450;
// Names both the template to build from and the window type by which an open browser is found, so
// the two uses change together.
constexpr const char8* kTemplateName = "WindowsBrowser";

struct Texts
{
	TranslatedString selected{u"Selected", "WindowsBrowser"};
	TranslatedString cascaded{u"Cascaded", "WindowsBrowser"};
	TranslatedString all{u"All", "WindowsBrowser"};
	TranslatedString mode{u"Mode", "WindowsBrowser"};
	TranslatedString toFront{u"Bring To Front", "WindowsBrowser"};
	TranslatedString minimize{u"Minimize", "WindowsBrowser"};
	TranslatedString restore{u"Restore", "WindowsBrowser"};
	TranslatedString close{u"Close Windows", "WindowsBrowser"};
	TranslatedString windows{u"Windows", "WindowsBrowser"};
	TranslatedString reset{u"Reset Layout", "WindowsBrowser"};
	TranslatedString ok{u"OK", "WindowsBrowser"};
};

// A local static, so the texts are made on the first call and not during static initialization,
// whose order across source files is not fixed.
const Texts& texts()
{
	static const Texts made;
	return made;
}

// The cascade switch as the command wants it, and back as it was on every way out.
class CascadeSwitch
{
public:
	explicit CascadeSwitch(bool on) : was(UWindow::getChildrenFollowMinimize()) { UWindow::setChildrenFollowMinimize(on); }
	~CascadeSwitch() { UWindow::setChildrenFollowMinimize(was); }
	// Not copyable, since a copy would write the saved state back a second time.
	CascadeSwitch(const CascadeSwitch&) = delete;
	CascadeSwitch& operator=(const CascadeSwitch&) = delete;

private:
	bool was;
};

using HeldWindows = std::vector<IPtr<UWindow>>;

} // namespace WindowsBrowserDetail

using namespace WindowsBrowserDetail;

WindowsBrowserController::WindowsBrowserController()
{
	auto* mode = static_cast<Binding::StringListValue*>(addStringListValue(self(), kModeTag, "mode"));
	// The order of these strings must agree with the mode constants, because the value is compared
	// with kCascaded and kAll.
	mode->addString(texts().selected.text());
	mode->addString(texts().cascaded.text());
	mode->addString(texts().all.text());
	addValue(self(), kMinimizeTag, "minimize");
	addValue(self(), kRestoreTag, "restore");
	addValue(self(), kCloseTag, "close");
	addValue(self(), kActivateTag, "activate");
	addValue(self(), kResetTag, "reset");
	addValue(self(), kOkTag, "ok");
	informer = new GWindowsInformer;
	informer->setSelectionListener(this);
	// Comes last, as it looks up the values added above and reads the informer's selection.
	updateEnables();
}

WindowsBrowserController::~WindowsBrowserController()
{
	if(informer)
	{
		// A viewer may keep the informer alive longer than this controller, so the unowned
		// listener pointer is cleared before the reference is given up.
		informer->setSelectionListener(nullptr);
		informer->release();
	}
}

namespace WindowsBrowserDetail {

// The selected windows of every viewer, held: closing one may close or free the others.
HeldWindows selectedWindows(GWindowsInformer* informer)
{
	HeldWindows windows;
	CmLinkedList list;
	if(informer && informer->collectSelected(list, 1, nullptr))
	{
		CmLinkedListIterator walk(list);
		// The desktop is the root of the tree and may be selected like any entry; it is left out
		// so that no command acts on it.
		while(CmObject* object = walk.next())
			if(auto* window = castTo<UWindow>(object); window && !castTo<UDesktop>(object))
				windows.emplace_back(window);
	}
	return windows;
}

// Every window of the tree below the desktop.
HeldWindows allWindows(GWindowsInformer* informer)
{
	HeldWindows windows;
	GTree* tree = informer ? informer->getTree() : nullptr;
	if(!tree)
		return windows;
	for(GTreeIterator walk(tree, GTreeIterator::kAll | GTreeIterator::kDescend); !walk.isDone(); walk.next())
		if(auto* window = castTo<UWindow>(walk.current()->getData()); window && !castTo<UDesktop>(window))
			windows.emplace_back(window);
	return windows;
}

} // namespace WindowsBrowserDetail

void WindowsBrowserController::updateEnables()
{
	const auto n = selectedWindows(informer).size();
	const bool all = getTagValue(kModeTag) == kAll;
	// Mode kAll keeps these three enabled without a selection, since runCommand then gathers its
	// targets itself.
	for(int32 tag : {kMinimizeTag, kRestoreTag, kCloseTag})
		if(Binding::Value* value = findValue(tag))
			value->setEnabled(n > 0 || all);
	// These act on the first selected window whatever the mode, so an empty selection disables
	// them.
	for(int32 tag : {kActivateTag, kResetTag})
		if(Binding::Value* value = findValue(tag))
			value->setEnabled(n > 0);
}

void WindowsBrowserController::windowsSelectionChanged()
{
	if(informer)
		updateEnables();
}

void WindowsBrowserController::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(!value || !containsValue(value))
	{
		UValueContainer::update(changed, message);
		return;
	}
	// Other messages about the container's own values end here and do not reach the base class.
	if(message != kChanged)
		return;
	// Closing the browser's own window releases this controller.
	IPtr<WindowsBrowserController> keep(this);
	runCommand(value->getTag());
}

void WindowsBrowserController::runCommand(int32 tag)
{
	const int32 mode = getTagValue(kModeTag);
	// Lives until the command returns: child windows follow a minimize in mode kCascaded and not
	// in the others. The setting is static in UWindow, so it would otherwise stay changed for the
	// whole application.
	CascadeSwitch cascade(mode == kCascaded);
	UDesktop* desktop = UDesktop::getInstance();
	switch(tag)
	{
		case kModeTag:
			// The mode decides whether three of the commands need a selection, so the enabled
			// states are worked out again.
			updateEnables();
			break;
		case kMinimizeTag:
		case kRestoreTag:
		{
			const HeldWindows targets = mode == kAll ? allWindows(informer) : selectedWindows(informer);
			for(const IPtr<UWindow>& window : targets)
			{
				if(tag == kRestoreTag)
					window->minimize(false);
				else
				{
					// With two or more targets each window leaves the maximized state before it is
					// minimized; a single target is minimized directly.
					if(targets.size() >= 2)
						window->maximize(false);
					window->minimize(true);
				}
			}
			break;
		}
		case kCloseTag:
		{
			HeldWindows targets;
			// Without a desktop, mode kAll falls back to the selected windows.
			if(mode == kAll && desktop)
			{
				// Owned windows are skipped here, unlike in allWindows, so a child window is not
				// asked to close on its own account.
				for(UWindow* window : desktop->getWindowOrder())
					if(window && !window->getOwnerWindow())
						targets.emplace_back(window);
			}
			else
				targets = selectedWindows(informer);
			// A window that goes away can trigger windowsChanged, which empties the selection and
			// rebuilds the tree. The list was gathered beforehand and holds its windows, so the
			// loop is not disturbed.
			for(const IPtr<UWindow>& window : targets)
				window->requestClose();
			break;
		}
		case kActivateTag:
			if(const HeldWindows targets = selectedWindows(informer); !targets.empty())
				targets.front()->activate();
			break;
		case kResetTag:
			if(const HeldWindows targets = selectedWindows(informer); !targets.empty())
				if(FMessenger* messenger = FMessenger::instance())
					messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(targets.front().get())),
					                       new FMessage("MsgWindowResetLayout"), false, 0);
			break;
		case kOkTag:
			// The browser's window is looked up by its controller and held while it closes.
			if(desktop)
				if(IPtr<UWindow> own(desktop->findWindowByController(this)); own)
					own->requestClose();
			break;
		default:
			break;
	}
}

UView* WindowsBrowserController::createView(FViewNode* node, UIDescription*)
{
	// The template must name its tree node exactly "windowTree"; another name, or a difference in
	// case, gives null.
	if(!node || !informer || std::strcmp(node->getName(), "windowTree") != 0)
		return nullptr;
	return new GTreeView(node->getRect(), informer, kTemplateTreeOptions, kTreeStyle, kHeaderHeight);
}

UView* WindowsBrowserController::makeView()
{
	// The template comes first; without a wizard, or when it gives no view, the layout is built in
	// code.
	if(UIWizard* wizard = UIWizard::getInstance())
		if(UView* view = wizard->createView(kTemplateName, this, nullptr))
			return view;
	return buildDefaultView();
}

UView* WindowsBrowserController::buildDefaultView()
{
	UScheme* scheme = UScheme::getDefault();
	if(!scheme || !informer)
		return nullptr;
	const int32 m = scheme->getMetric(UScheme::findMetricIndex("margin"));
	// With margin 10 and button width 80, w is 200: the tree spans x from 10 to 230 and the button
	// column from 240 to 440, one margin apart.
	const int32 w = int32(scheme->getMetric(UScheme::findMetricIndex("buttonwidth")) * 2.5);
	const int32 h = scheme->getMetric(UScheme::findMetricIndex("buttonheight"));
	auto* base = new UBaseView(Rect(0, 0, kLayoutSize, kLayoutSize), kWindowStyle, texts().windows.text());
	base->setController(this);
	auto* tree = new GTreeView(Rect(m, m, kLayoutSize - 2 * m - w, kLayoutSize - m), informer, kDefaultTreeOptions,
	                           kTreeStyle, kHeaderHeight);
	base->addView(tree);
	const int32 left = kLayoutSize - m - w;
	int32 top = m;
	// `top` is captured by reference, so each placed control moves the next one down. With m = 10
	// and h = 20 the mode menu takes 10 to 30 and the first button, after its gap, starts at 40.
	auto place = [&](UView* control) {
		control->setAttachFlags(UView::kAttachTop | UView::kAttachRight);
		base->addView(control);
		top += h;
	};
	place(new UOptionToggle(Rect(left, top, left + w, top + h), 0, findValue(kModeTag), texts().mode.text(), int32(w / 1.6)));
	auto button = [&](int32 gap, int32 tag, const char16* title) -> UView* {
		top += gap;
		// If the scheme makes no control, only the gap is used up and the later buttons move up by
		// h.
		UView* made = scheme->createControl(0, Rect(left, top, left + w, top + h), 0, findValue(tag), title);
		if(made)
			place(made);
		return made;
	};
	// The application has one mode only, so "Bring To Front" is always offered.
	button(m, kActivateTag, texts().toFront.text());
	button(m, kMinimizeTag, texts().minimize.text());
	button(m, kRestoreTag, texts().restore.text());
	button(m, kCloseTag, texts().close.text());
	button(2 * m, kResetTag, texts().reset.text());
	if(auto* ok = castTo<UControl>(button(5 * m, kOkTag, texts().ok.text())))
		ok->setStdDefControl(true);
	tree->setAttachFlags(UView::kAttachMask);
	// Must follow the last addView, since the fit depends on the views already in the base.
	base->sizeToFit(m, m);
	return base;
}

void openWindowsBrowser()
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return;
	// One browser at a time: a second call activates the open window and makes no new controller.
	if(UWindow* open = desktop->findWindowByDefaultIdAndModel(kTemplateName, nullptr))
	{
		open->activate();
		return;
	}
	IPtr<WindowsBrowserController> controller = owned(new WindowsBrowserController);
	UView* view = controller->makeView();
	auto* base = castTo<UBaseView>(view);
	// A template may give a view of another class. It is released here, and the local reference to
	// the controller ends with the return.
	if(!base)
	{
		if(view)
			view->release();
		return;
	}
	base->setName(String(kTemplateName).text16());
	// The window's type name, which a second open finds it by.
	base->setSettingsName(kTemplateName);
	base->setWindowState(1);
	// The window holds the view now.
	base->release();
}

} // namespace Quillmark
