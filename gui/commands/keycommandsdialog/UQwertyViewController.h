#pragma once
// The controller behind the Key Commands dialog's keyboard picture: every key of the picture is
// a switch bound to one of its values. A key pressed on the real keyboard lights up, the keys of
// the key command it triggers are marked, and the command tree may be filtered to that command.
// The typewriter keys follow the user's keyboard layout.

#include "core/IReference.h"
#include "core/ITChangeListener.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/commands/keycommandsdialog/PUniversalMap.h"
#include "gui/controls/UValueContainer.h"
#include "gui/skin/IController.h"

#include <string>
#include <vector>

namespace Quillmark {

class GKeyCommand;

namespace TreeView {
class ColumnTreeContext;
}

struct KeyboardViewChangeEvent
{
	int32 kind = 0;
	const UKeyCode* key = nullptr;
};

class UQwertyViewController : public FController, public IKeyboardHook
{
public:
	SW_OBJECT_CLASS(UQwertyViewController, FController)

	enum Flags : int32
	{
		kInstallHook = 1,
		kShowTypewriterKeys = 2,
		kShowCursorKeys = 4,
		kShowNumberPadKeys = 8,
		kShowFunctionKeys = 16
	};
	// The first tags of the value kinds.
	static constexpr int32 kFirstMapTag = 3000;
	static constexpr int32 kFirstPlatformTag = 10000;

	UQwertyViewController(int32 flags, const char8* templateName = nullptr);
	~UQwertyViewController() override;
	UQwertyViewController(const UQwertyViewController&) = delete;
	UQwertyViewController& operator=(const UQwertyViewController&) = delete;
	// A copy would take the original's keyboard hook away when it goes.
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }

	Binding::Value* getValue(const char8* name) override;
	bool getFlag(const char8* name) override;
	UView* verifyView(UView* view, FViewNode* node) override;
	void update(CmObject* sender, int32 message) override;

	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;

	void showKeyCommand(const UKeyCode& key);
	void clearMarks();
	void markKeys();
	void resetMarks();
	Binding::Value* findKeyValue(const UKeyCode& key);
	void disableCommandKeys(const std::vector<GKeyCommand*>& keyCommands);

	// The tag of a key's value; false when the picture has none.
	bool keyTag(const UKeyCode& key, int32& tag) const;
	// The key a value stands for (by value: a nested call cannot change it).
	UKeyCode keyCodeForValue(Binding::Value* value);

	// Not retained; the dialog sets it.
	void setCommandTree(TreeView::ColumnTreeContext* tree);
	void setConsumeKeys(bool state) { consumeKeys = state; }
	void addListener(Core::ITChangeListener<KeyboardViewChangeEvent, true>* listener);
	void removeListener(Core::ITChangeListener<KeyboardViewChangeEvent, true>* listener);

	UValueContainer& getKeys() { return *keys; }
	const PUniversalMap& getKeyboardMap() const { return *keyboardMap; }
	const std::string& getTemplateName() const { return templateName; }
	Binding::Value* getFilterValue() const { return filterValue; }

private:
	int32 flags;
	std::vector<Core::ITChangeListener<KeyboardViewChangeEvent, true>*> listeners;
	std::vector<IPtr<GKeyCommand>> markedCommands;
	IPtr<Binding::Value> filterValue;
	// Held: the dialog rebuilds its tree and may release the one it handed over first.
	Core::ReferencePtr<TreeView::ColumnTreeContext> commandTree;
	IPtr<PUniversalMap> keyboardMap;
	IPtr<UValueContainer> keys;
	std::string templateName;
	bool consumeKeys = false;
};

} // namespace Quillmark
