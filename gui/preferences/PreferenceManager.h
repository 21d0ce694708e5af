#pragma once
// The process's user preferences: every subsystem files its preferences by path and definition
// at start-up; callers then read and set values, ask ranges, switch active states and listen
// by path. The manager keeps the "UserPreferences" store: values are applied after the global
// settings have loaded and written before they are saved.

#include "base/CmObject.h"
#include "core/IReference.h"
#include "gui/preferences/KeyCommandHandler.h"
#include "gui/preferences/PreferencePath.h"
#include "gui/preferences/StandardController.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillmark {
class FDefaultPool;
}

namespace Quillmark::Preferences {

// One registered preference and its controller; either may be null.
struct Leaf
{
	IPtr<IPreference> preference;
	IPtr<IPreferenceController> controller;
};

// One node of the preference tree: the root (level 0, "root") or a level text of a path.
struct Node
{
	using Visitor = std::function<void(const Leaf& leaf)>;

	Node() = default;
	// The title is translated once, here: without a translator, or without a translation, the
	// title stands for itself.
	Node(int32 level, const char16* title, int32 count);

	// Depth first: every child's subtree in order, then the node's own leaves, so a node's
	// leaves come after all its descendants'. An empty visitor walks nothing.
	static void walk(const Node& node, const Visitor& visitor);

	int32 level = 0;
	std::u16string name;
	// The translation of the name when the node was made, else the name.
	std::u16string title;
	std::vector<Node> children;
	std::vector<Leaf> leaves;
};

class IManager
{
public:
	using ShowHandler = std::function<void(const Node& root, const Path& path)>;
	using LoadHook = std::function<void(FDefaultPool& pool)>;

	virtual ~IManager() = default;

	// False, filing nothing, for an empty name or an empty default value.
	virtual bool addPreference(const Definition& definition, const Path& path) = 0;
	// Files ready-made objects; false for a null preference.
	virtual bool addPreference(IPreference* preference, IPreferenceController* controller, const Path& path) = 0;
	// Only a value of the preference's current kind is taken.
	virtual bool setValue(const Path& path, const Value& value) = 0;
	virtual std::optional<Value> getValue(const Path& path) = 0;
	// Minimum and maximum, for range, list and custom-value preferences only.
	virtual std::optional<std::pair<Value, Value>> getRange(const Path& path) = 0;
	// The first preference filed at the path; no reference is added.
	virtual IPreference* findPreference(const Path& path) = 0;
	virtual bool setActive(const Path& path, bool active) = 0;
	// True for a path that names nothing.
	virtual bool isActive(const Path& path) = 0;
	virtual void addValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener) = 0;
	virtual void removeValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener) = 0;
	virtual void setShowHandler(const ShowHandler& handler) = 0;
	virtual void show(const Path& path) = 0;
	virtual void setUserFlag(bool state) = 0;
	virtual bool getUserFlag() = 0;
	// Only preferences filed while key commands are enabled are offered as key commands.
	virtual void enableKeyCommands(bool state) = 0;
	virtual void postDefLoad() = 0;
	virtual void preDefSave() = 0;
	virtual void addLoadHook(const LoadHook& hook) = 0;
	virtual void addAutoSaver(CmObject* object) = 0;
	virtual FDefaultPool& getDefaultPool() = 0;
	virtual CmObject* getObject() = 0;
};

// The listener the manager makes from a definition's change function: it calls the function
// when the preference of its name changes, and takes itself off when it goes.
class StandardValueChangedListener : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>,
                                     public IPreferenceValueChangedListener
{
public:
	StandardValueChangedListener(const Path& path, const Definition::ChangeFunction& callback)
	: path(path), callback(callback)
	{
	}
	~StandardValueChangedListener() override;

	void preferenceValueChanged(std::u16string_view name, const Value& value) override;

private:
	Path path;
	Definition::ChangeFunction callback;
};

class Manager : public IManager, public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("Preferences::Manager", CmObject)

	// The name of the store, without its extension, and its root element.
	static constexpr const char16* kStoreName = u"UserPreferences";
	static constexpr const char8* kStoreRoot = "UserPreferences";
	// The unreadable store is kept under this name until the next one goes bad.
	static constexpr const char16* kUnreadableStoreName = u"UserPreferences_unreadable";

	Manager();
	~Manager() override;
	Manager(const Manager&) = delete;
	Manager& operator=(const Manager&) = delete;
	CmObject* clone() const override { return nullptr; }

	// Makes the process's manager once and publishes it; it is destroyed at exit.
	static void install();

	bool addPreference(const Definition& definition, const Path& path) override;
	bool addPreference(IPreference* preference, IPreferenceController* controller, const Path& path) override;
	bool setValue(const Path& path, const Value& value) override;
	std::optional<Value> getValue(const Path& path) override;
	std::optional<std::pair<Value, Value>> getRange(const Path& path) override;
	IPreference* findPreference(const Path& path) override;
	bool setActive(const Path& path, bool active) override;
	bool isActive(const Path& path) override;
	void addValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener) override;
	void removeValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener) override;
	void setShowHandler(const ShowHandler& handler) override { showHandler = handler; }
	void show(const Path& path) override;
	void setUserFlag(bool state) override { userFlag = state; }
	bool getUserFlag() override { return userFlag; }
	void enableKeyCommands(bool state) override;
	void postDefLoad() override;
	void preDefSave() override;
	void addLoadHook(const LoadHook& hook) override { loadHooks.push_back(hook); }
	void addAutoSaver(CmObject* object) override;
	FDefaultPool& getDefaultPool() override;
	CmObject* getObject() override { return this; }

	// The part of postDefLoad after the store was read: values, legacy loaders, auto-savers
	// and load hooks from the pool read.
	void applyLoaded(FDefaultPool& source);

	const Node& getRoot() const { return root; }
	KeyCommandHandler* getKeyCommandHandler() const { return keyCommandHandler.get(); }
	// The first leaf filed at the path, or null.
	const Leaf* findLeaf(const Path& path);

private:
	Node* walk(const Path& path, bool create);
	bool insertLeaf(const Path& path, IPreference* preference, IPreferenceController* controller);
	template <class Function>
	void forEachLeaf(Node& node, Function& function);
	void offerKeyCommand(IPreference* preference, const Path& path, std::string_view name, std::string_view keys);
	// A store that is there but cannot be read is moved aside, so that the next save does not
	// overwrite it with this run's values alone.
	void keepUnreadableStore();

	bool userFlag = false;
	Node root;
	std::vector<Core::ReferencePtr<StandardValueChangedListener>> listenerHolds;
	std::unordered_map<IPreference*, Definition::LegacyLoader> legacyLoaders;
	std::vector<LoadHook> loadHooks;
	FDefaultPool* defaultPool = nullptr;
	IPtr<KeyCommandHandler> keyCommandHandler;
	ShowHandler showHandler;
};

// The installed manager; null before it is installed and after it is gone.
IManager* getManager();
// Publishes a manager of the caller's (null takes it back): the installer and the tests.
void setManager(IManager* manager);

// Through the installed manager; false or nothing without one.
bool setValue(const Path& path, const Value& value);
void afterDefaultsLoaded();
void beforeDefaultsSaved();
// The value the preference at the path had when it was filed (its default, clamped).
std::optional<Value> getDefaultValue(const Path& path);

// Editing / General / "Maximum Undo Steps" (integer) and "Undo Branches" (bool).
const Path& maximumUndoStepsPath();
const Path& undoBranchesPath();
// Accessibility / Mouse & Zoom / Control Behavior / "Dial Mode" (0 circular, 1 relative circular,
// 2 linear) and "Slider Mode" (0 jump, 1 touch, 2 ramp, 3 relative).
const Path& dialModePath();
const Path& sliderModePath();

} // namespace Quillmark::Preferences
