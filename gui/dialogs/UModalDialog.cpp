#include "gui/dialogs/UModalDialog.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/Value.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "core/System.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace Quillmark {

namespace UModalDialogDetail {

// Virtual keys the dialog answers.
constexpr uint8 kReturnKey = 4;
constexpr uint8 kEscapeKey = 6;
constexpr uint8 kEnterKey = 19;
constexpr uint8 kHelpKey = 40;

const SkinKeyword kDialogWindowStyles[] = {
    {"sizable", 0x1},          {"maximize", 0x4},          {"minimize", 0x8},        {"closebutton", 0x10},
    {"menu", 0x20},            {"title", 0x40},            {"frame", 0x80},          {"noerase", 0x200},
    {"focusnavigation", 0x400}, {"remembersize", 0x1000},  {"rememberpos", 0x2000},  {"rememberviews", 0x4000},
    {"windowstyle", 0xFD},     {"panelstyle", 0xD0},       {"dialogstyle", 0xF0},    {"skinstyle", 0x8200},
    {nullptr, 0}};

constexpr int32 kButtonsCancel = 0x2;
constexpr int32 kButtonsCancelIsDefault = 0x80;
const SkinKeyword kDialogButtons[] = {{"ok", 0x1}, {"cancel", kButtonsCancel}, {"cancel-is-default", kButtonsCancelIsDefault}, {nullptr, 0}};

// Every descendant of the root, depth-first, a child before its own children.
template <class Visit>
bool walkDescendants(UView* root, Visit&& visit)
{
	if(!root)
		return true;
	for(int32 index = 0; index < root->getChildCount(); index++)
	{
		UView* child = root->getChild(index);
		if(!child)
			continue;
		if(!visit(child))
			return false;
		if(!walkDescendants(child, visit))
			return false;
	}
	return true;
}

std::vector<UControl*> defaultCapableControls(UView* root)
{
	std::vector<UControl*> controls;
	walkDescendants(root, [&](UView* view) {
		if(auto* control = castTo<UControl>(view); control && control->canBeDefaultControl())
			controls.push_back(control);
		return true;
	});
	return controls;
}

// The push button whose focus the view is: the button itself, or the platform view of a native
// one, which holds the focus for it.
UControl* pushButtonOf(UView* view)
{
	auto* control = castTo<UControl>(view);
	if(!control && view)
		control = castTo<UControl>(view->getParent());
	return control && control->canBeDefaultControl() ? control : nullptr;
}

std::u16string shortcutSource(UControl& control)
{
	std::u16string text(control.getName().text16() ? control.getName().text16() : u"");
	if(!text.empty() && System::isAsianLanguage(System::getLanguage()))
		if(Translator* translator = Translator::instance())
			if(const char16* translated = translator->translate16(text.c_str()); translated && *translated)
				text = translated;
	return text;
}

} // namespace UModalDialogDetail

bool findChildViewOfClass(UView* root, const ViewClassFilter& filter, UView*& found)
{
	if(!filter.className)
		return true;
	return UModalDialogDetail::walkDescendants(root, [&](UView* view) {
		if(!view->isTypeOf(filter.className, true))
			return true;
		found = view;
		return false;
	});
}

// ---- construction ----

UModalDialog::UModalDialog() = default;

UModalDialog::UModalDialog(const Rect& rect, uint32 style, const char16* title)
: UWindow(rect, style | kDialogStyle, title)
{
	setCanBecomeMain(true);
	setCanBecomeKey(true);
	center();
}

UModalDialog::~UModalDialog()
{
	if(defaultButton)
		defaultButton->release();
	defaultButton = nullptr;
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(asUnknown(), static_cast<FMessage*>(nullptr));
}

CmObject* UModalDialog::clone() const
{
	return new UModalDialog(getFrameRect(), getStyle(), getTitle().text16());
}

void UModalDialog::setDefaultButton(UControl* button)
{
	if(button == defaultButton)
		return;
	if(UControl* old = defaultButton)
	{
		defaultButton = nullptr;
		old->setDefaultControl(false);
		old->release();
	}
	if(button)
	{
		button->addRef();
		defaultButton = button;
		button->setDefaultControl(true);
	}
}

// ---- buttons ----

void UModalDialog::addStandardButtons(int32 okTag, int32 cancelTag, const char8* helpId)
{
	static const TranslatedString okText(u"OK", "Dialog");
	static const TranslatedString cancelText(u"Cancel", "Dialog");

	IController* controller = getController();
	auto* standard = castTo<UStandardDialog>(this);
	auto makeButton = [&](const char8* valueName, const TranslatedString& text, int32 tag) -> UControl* {
		Binding::Value* value = controller ? controller->getValue(valueName) : nullptr;
		String title(text.text());
		if(value && value->getValueKind() == 3)
			value->toString(title);
		UScheme* scheme = getScheme();
		UView* view = scheme ? scheme->createControl(0, Rect(), 0, value, title.text16()) : nullptr;
		auto* button = castTo<UControl>(view);
		if(!button)
		{
			if(view)
				view->release();
			return nullptr;
		}
		Binding::Value* bound = button->getValue();
		if(!value || !value->getListener())
		{
			if(standard)
				standard->listenTo(bound, tag);
			else
				bound->setListener(asUnknown(), tag, false);
		}
		return button;
	};

	UControl* ok = makeButton("ok", okText, okTag);
	if(ok)
		setDefaultButton(ok);
	UControl* cancel = cancelTag != kNoCancel ? makeButton("cancel", cancelText, cancelTag) : nullptr;

	auto* row = new DialogButtonContainer(this);
	addView(row);
	for(UControl* button : {ok, cancel})
	{
		if(!button)
			continue;
		button->sizeToFit(0, 0);
		button->setAttachFlags(kAttachRight);
		row->insertView(0, button);
	}
	addHelpButton(helpId);
	sizeToFit(-1, 0);
}

void UModalDialog::addHelpButton(const char8* helpId)
{
	// The application has no online help: a Help button would show nothing.
	(void)helpId;
}

void UModalDialog::addButton(UControl* button, uint32 attachFlags)
{
	if(!button)
		return;
	UView* row = nullptr;
	findChildViewOfClass(this, ViewClassFilter{"DialogButtonContainer"}, row);
	if(!row)
		return;
	button->sizeToFit(0, 0);
	button->setAttachFlags(attachFlags);
	row->insertView(0, button);
}

bool UModalDialog::pressButton(UControl* button)
{
	Binding::Value* value = button ? button->getValue() : nullptr;
	if(!value || !value->isEnabled())
		return false;
	IPtr<UControl> keepButton(button);
	IPtr<Binding::Value> keepValue(value);
	value->performEdit(value->getMax());
	value->setValue(value->getMin());
	return true;
}

// ---- the modal loop ----

bool UModalDialog::beginModal()
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return false;
	IPtr<UModalDialog> keep(this);
	shown = false;
	return desktop->runModal(this) == ResultOk && shown;
}

bool UModalDialog::runTemplate(const char8* templateName, IController* controller, int32 style, const char16* title,
                               UIWizard* wizard, const char8* windowTypeName, int32 attrDefaultVersion)
{
	using namespace UModalDialogDetail;
	UScheme::ScopedCurrent dialogScheme(UIWizard::findScheme("dialog"));
	if(!wizard)
		wizard = UIWizard::getCurrentWizard();
	if(!wizard || !templateName)
		return false;

	IPtr<UStandardDialog> dialog;
	int32 buttons = 0;
	{
		UIWizard::AlternateWizard alternate(wizard);
		UIDescription* description = wizard->getDescription();
		FTemplateNode* node = description ? description->getTemplate(templateName) : nullptr;
		if(!node)
			return false;
		UView* content = wizard->createView(templateName, controller, nullptr);
		if(!content)
			return false;

		const char8* help = node->getHelp();
		if(help && !*help)
			help = nullptr;
		String dialogTitle;
		if(title && *title)
			dialogTitle = title;
		if(dialogTitle.isEmpty() && !node->getTitle().isEmpty())
		{
			const char16* text = node->getTitle().getUtf16();
			if(Translator* translator = Translator::instance())
				if(const char16* found = translator->translate16(text); found && *found)
					text = found;
			dialogTitle = text;
		}
		if(dialogTitle.isEmpty())
			dialogTitle = content->getName();
		if(style == 0)
			parseKeywordFlags(node->findAttribute("style"), kDialogWindowStyles, style);
		parseKeywordFlags(node->findAttribute("buttons"), kDialogButtons, buttons);

		// On the heap: the modal stack, posted messages, the focus and the controller hold
		// references while the loop runs.
		dialog = owned(new UStandardDialog(content, uint32(style), (buttons & kButtonsCancel) != 0, dialogTitle.text16(),
		                                   help, controller));

		if(windowTypeName)
		{
			dialog->setWindowTypeName(windowTypeName);
			dialog->setAttrDefaultVersion(attrDefaultVersion);
		}
		else
			dialog->setWindowTypeName(templateName);

		int32 limits[4] = {0, 0, 0, 0};
		parseCommaSeparatedInts(node->findAttribute("sizelimit"), limits, 4);
		if(limits[0] || limits[1] || limits[2] || limits[3])
			dialog->setSizeConstraints(Rect(limits[0], limits[1], limits[2], limits[3]));

		if(const char8* background = node->findAttribute("background"); background && *background)
		{
			GTK::Color color;
			UIWizard::getColor(background, color, GTK::Color(GTK::StandardColor(7)));
			dialog->setBackgroundColor(color);
		}

		if(buttons & kButtonsCancelIsDefault)
		{
			UControl* cancel = nullptr;
			walkDescendants(dialog, [&](UView* view) {
				auto* control = castTo<UControl>(view);
				if(!control || control->getValue()->getTag() != kCancelTag)
					return true;
				cancel = control;
				return false;
			});
			if(cancel)
				dialog->setDefaultButton(cancel);
		}
	}

	// A dialog that nobody saw was not confirmed.
	const bool shown = dialog->beginModal();
	const bool confirmed = shown && (!dialog->hasCancelButton() || !dialog->isCancelled());
	if(!dialog->isOpening())
		dialog->closeAndRelease();
	return confirmed;
}

// ---- open ----

void UModalDialog::chooseDefaultButton()
{
	if(defaultButton)
		return;
	UControl* marked = nullptr;
	UModalDialogDetail::walkDescendants(this, [&](UView* view) {
		auto* control = castTo<UControl>(view);
		if(!control || !control->isStdDefControl())
			return true;
		marked = control;
		return false;
	});
	if(marked)
	{
		marked->setStdDefControl(false);
		setDefaultButton(marked);
		return;
	}
	UControl* best = nullptr;
	Point bestCorner;
	for(UControl* control : UModalDialogDetail::defaultCapableControls(this))
	{
		Point corner(control->getWidth(), control->getHeight());
		control->localToWindow(corner);
		if(!best || corner.y > bestCorner.y || (corner.y == bestCorner.y && corner.x > bestCorner.x))
		{
			best = control;
			bestCorner = corner;
		}
	}
	if(best)
		setDefaultButton(best);
}

void UModalDialog::assignShortcuts()
{
	std::vector<bool> used(1024, false);
	for(UControl* control : UModalDialogDetail::defaultCapableControls(this))
	{
		UKeyCode key;
		for(char16 c : UModalDialogDetail::shortcutSource(*control))
		{
			if(!std::iswalpha(wint_t(c)))
				continue;
			const char16 lower = char16(std::towlower(wint_t(c)));
			if(size_t(lower) >= used.size())
				used.resize(size_t(lower) + 1, false);
			if(used[size_t(lower)])
				continue;
			key = UKeyCode(lower, 0, UKeyCode::kCommand);
			break;
		}
		if(!key.isEmpty())
		{
			if(control->setShortcutKey(key))
				used[size_t(key.character)] = true;
		}
		else
			control->setShortcutKey(UKeyCode());
	}
}

bool UModalDialog::open()
{
	chooseDefaultButton();
	assignShortcuts();
	if(!UWindow::open())
		return false;
	shown = shown || isWindowLive();
	if(!getFocusView())
	{
		// As the desktop's dialogs do: the focus starts on the first control, so that a key
		// meant for a choice never answers the dialog; where that is a push button, or there
		// is no control, on the default button.
		UView* initial = UDesktop::firstFocusableIn(this);
		if((!initial || UModalDialogDetail::pushButtonOf(initial)) && defaultButton)
			initial = defaultButton;
		if(initial)
		{
			setFocusView(initial);
			if(UDesktop* desktop = UDesktop::getInstance())
				desktop->chaseFocus(this);
		}
	}
	return true;
}

GTK::Color UModalDialog::getBackgroundColor() const
{
	if(hasOwnBackgroundColor())
		return UWindow::getBackgroundColor();
	if(UScheme* scheme = getScheme())
	{
		GTK::Color color;
		scheme->getNamedColor("dialogback", UScheme::findColorIndex("dialogback"), color);
		return color;
	}
	return UWindow::getBackgroundColor();
}

// ---- keys ----

bool UModalDialog::onKeyDown(const UKeyCode& key)
{
	using namespace UModalDialogDetail;
	IPtr<UModalDialog> keep(this);
	const bool plain = key.modifiers == 0;
	if(defaultButton && plain && (key.virtualKey == kReturnKey || key.virtualKey == kEnterKey))
	{
		UDesktop* desktop = UDesktop::getInstance();
		UView* focus = desktop ? desktop->getDesktopFocusView() : nullptr;
		UControl* focusedButton = focus && focus->getWindow() == this ? pushButtonOf(focus) : nullptr;
		IPtr<UControl> button(focusedButton ? focusedButton : defaultButton);
		// A disabled default (an OK whose input is not acceptable yet) is not pressed.
		if(Binding::Value* value = button->getValue(); value && value->isEnabled())
		{
			IPtr<Binding::Value> keepValue(value);
			value->performEdit(value->getMax());
		}
		return true;
	}
	if(key.virtualKey == kEscapeKey)
	{
		requestClose();
		return true;
	}
	if(key.virtualKey == kHelpKey)
	{
		UWindow::onKeyDown(key);
		return true;
	}
	const char16 c = char16(std::towlower(wint_t(key.character)));
	if((c == u'.' || c == u'w') && key.modifiers == UKeyCode::kCommand)
	{
		requestClose();
		return true;
	}
	UKeyCode pressed = key;
	pressed.normalize();
	for(UControl* control : defaultCapableControls(this))
	{
		UKeyCode shortcut;
		if(!control->getShortcutKey(shortcut) || shortcut.isEmpty())
			continue;
		shortcut.normalize();
		if(shortcut == pressed && pressButton(control))
			return true;
	}
	return UWindow::onKeyDown(key);
}

bool UModalDialog::takesReturnFrom(UView* focus) const
{
	return defaultButton && !UModalDialogDetail::pushButtonOf(focus);
}

// ---- messages ----

void UModalDialog::update(CmObject* changed, int32 message)
{
	if(CmObject* controller = CmObject::fromUnknown(getController()))
		controller->update(changed, message);
}

int32 UModalDialog::notify(FMessage* message)
{
	if(!message)
		return 0;
	const bool takes = message->nameEquals("OnViewTakeFocus");
	if(takes || message->nameEquals("OnViewLooseFocus"))
	{
		auto* view = castTo<UView>(message->getObject("View"));
		auto* control = castTo<UControl>(view);
		const bool candidate = control && control->canBeDefaultControl();
		if(takes)
		{
			if(candidate)
			{
				if(defaultButton && defaultButton != control && defaultButton->isDefaultControl())
					defaultButton->setDefaultControl(false);
				if(!control->isDefaultControl())
					control->setDefaultControl(true);
			}
			else if(defaultButton && !defaultButton->isDefaultControl())
				defaultButton->setDefaultControl(true);
		}
		else if(candidate && control != defaultButton)
			control->setDefaultControl(false);
		return 1;
	}
	return UWindow::notify(message);
}

// ---- size ----

void UModalDialog::sizeToFit(int32 extraWidth, int32 extraHeight)
{
	UView* found = nullptr;
	findChildViewOfClass(this, ViewClassFilter{"DialogButtonContainer"}, found);
	auto* row = castTo<DialogButtonContainer>(found);
	if(!row || row->getParent() != this)
	{
		UWindow::sizeToFit(extraWidth, extraHeight);
		return;
	}
	IPtr<UView> focus(getFocusView());
	setFocusView(nullptr);

	Rect content(0, 0, 0, 0);
	for(int32 index = 0; index < getChildCount(); index++)
	{
		UView* child = getChild(index);
		if(!child || child == row)
			continue;
		const Rect& frame = child->getFrameRect();
		content = Rect(std::min(content.left, frame.left), std::min(content.top, frame.top),
		               std::max(content.right, frame.right), std::max(content.bottom, frame.bottom));
	}
	const Point old = getClientSize();
	Point size = old;
	if(extraWidth >= 0)
		size.x = content.right + extraWidth;
	if(extraHeight >= 0)
		size.y = content.bottom + extraHeight;
	const int32 rowHeight = row->getHeight();
	// Through the row's sizing, so that its buttons follow their attach flags.
	row->setRect(Rect(content.left, content.bottom, content.right, content.bottom + rowHeight), true);
	size.y += rowHeight;
	if(size != old)
	{
		const bool wasNoAutosize = hasFlag(kNoAutosize);
		setFlag(kNoAutosize, true);
		Rect limits = getSizeConstraints();
		limits.left = std::min(limits.left, size.x);
		limits.top = std::min(limits.top, size.y);
		limits.right = std::max(limits.right, size.x);
		limits.bottom = std::max(limits.bottom, size.y);
		setSizeConstraints(limits);
		setSize(size);
		setFlag(kNoAutosize, wasNoAutosize);
	}
	if(focus)
		setFocusView(focus);
}

} // namespace Quillmark
