#pragma once
// The listeners the Key Commands dialog's controller hands to its trees, views, keyboard and
// the platform. Trees, views and the platform may keep them after the controller went: each
// reaches the controller only through its weak guard.

#include "core/WeakAddressRef.h"
#include "gui/commands/keycommandsdialog/GCommandEditController.h"
#include "gui/commands/keycommandsdialog/UQwertyViewController.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/lists/tree/TextEditSession.h"
#include "ui/context/ViewListeners.h"

#include <atomic>
#include <functional>
#include <string>

namespace Quillmark {

class UScheme;

namespace GCommandEditDetail {

std::u16string translated(const char16* text);
std::u16string wide(const String& text);
// Runs the work from the model event queue, unless the guarded object went first.
void postWeak(const Core::WeakGuard& guard, std::function<void()> work);
// Shift, Command, Option or Super without a character.
bool isModifierKey(const UKeyCode& key);
std::u16string displayText(const UKeyCode& key, bool modifiersOnly = false);
GTK::Font editFont();
// The scroll view around a tree view, as both trees of the dialog have it.
void wrapInScrollView(UView& host, TreeView::View& view);
// The dialog window's scheme, else the current one.
UScheme* schemeOf(UView* view);

// A weak handle on the controller: null once it is gone.
class ControllerRef
{
public:
	explicit ControllerRef(GCommandEditController& controller)
	: controller(&controller),
	  alive(Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(controller.address())))
	{
	}
	GCommandEditController* get() const { return alive && alive->isAlive() ? controller : nullptr; }

private:
	GCommandEditController* controller;
	Core::ReferencePtr<Core::WeakAddressRef> alive;
};

// One count for both faces: the tree holds it as focus handler, the edit session as listener.
class TreeSessionListener : public TreeView::ITextEditSessionListener, public TreeView::IFocusHandler
{
public:
	explicit TreeSessionListener(GCommandEditController& controller) : owner(controller) {}
	virtual ~TreeSessionListener() = default;

	int32 retain() override
	{
		const int32 now = ++count;
		return now >= 2 ? now : 0;
	}
	int32 release() override
	{
		const int32 now = --count;
		if(now == 0)
			delete this;
		return now;
	}

	void onTextChanged(TreeView::ITextEditAccessor*, const std::u16string&) override {}
	int32 onFocusRequest(int32) override { return 3; }
	bool preNavigate(TreeView::ITreeContextListener*, TreeView::RowNavigation*) override { return false; }
	bool canFocusRow(TreeView::ITreeContextListener*, uint32 row) override;
	Structures::UInt32List getExtraFocusActions(TreeView::ITreeContextListener*) override;
	int32 performFocusAction(int32 action, int32 flag) override;

	UKeyCode typedKey;

protected:
	// The tree this listener serves, while the controller lives.
	virtual TreeView::ColumnTreeContext* tree() const = 0;
	GCommandEditDetail::ControllerRef owner;
	uint32 focusRow = TreeView::ColumnTreeContext::kNoRow;

private:
	std::atomic<int32> count{1};
};

} // namespace GCommandEditDetail

class GCommandEditController::CommandTreeSessionListener : public GCommandEditDetail::TreeSessionListener
{
public:
	using TreeSessionListener::TreeSessionListener;

	bool onKey(TreeView::ITextEditAccessor* session, const UKeyCode& key) override;
	bool onPassOnKey(TreeView::ITextEditAccessor* session, const UI::Platform::KeyCode& key) override;
	void focusChanged(TreeView::ITreeContextListener* treeView, bool focused) override;
	void focusRowChanged(TreeView::ITreeContextListener* treeView, uint32 row, bool focused) override;

protected:
	TreeView::ColumnTreeContext* tree() const override;
};

class GCommandEditController::MacroTreeSessionListener : public GCommandEditDetail::TreeSessionListener
{
public:
	enum Mode : int32
	{
		kRename = 0,
		kKeyEdit = 1
	};
	using TreeSessionListener::TreeSessionListener;

	bool onKey(TreeView::ITextEditAccessor* session, const UKeyCode& key) override;
	bool onPassOnKey(TreeView::ITextEditAccessor* session, const UI::Platform::KeyCode& key) override;
	void focusChanged(TreeView::ITreeContextListener* treeView, bool focused) override;
	void focusRowChanged(TreeView::ITreeContextListener* treeView, uint32 row, bool focused) override;

	int32 mode = kRename;

protected:
	TreeView::ColumnTreeContext* tree() const override;
};

// Owned by the controller, which takes it off its tree before it goes.
class GCommandEditController::ClickListener : public TreeView::IColumnCellClickListener
{
public:
	ClickListener(GCommandEditController& controller, bool macros) : controller(controller), macros(macros) {}
	void onChange(const TreeView::ColumnCellClickEvent& event) override
	{
		if(macros)
			controller.onMacroCellClick(event);
		else
			controller.onCommandCellClick(event);
	}

private:
	GCommandEditController& controller;
	bool macros;
};

// The dialog hears the keyboard's changes but has nothing to do with them.
class GCommandEditController::KeyboardChangeListener : public Core::ITChangeListener<KeyboardViewChangeEvent, true>
{
public:
	void onChange(const KeyboardViewChangeEvent&) override {}
};

// The keyboard counts as shown while its view is in a window.
class GCommandEditController::KeyboardViewListener : public UI::ViewAdapter<UI::IViewListener>
{
public:
	explicit KeyboardViewListener(GCommandEditController& controller) : owner(controller) {}
	void viewAttached(const UI::ViewEvent&) override { setShown(true); }
	void viewRemoved(const UI::ViewEvent&) override { setShown(false); }

private:
	void setShown(bool shown)
	{
		if(GCommandEditController* controller = owner.get())
			if(UQwertyViewController* keyboard = controller->getKeyboard())
				keyboard->setShown(shown);
	}
	GCommandEditDetail::ControllerRef owner;
};

} // namespace Quillmark
