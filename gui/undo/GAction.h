#pragma once
// One step of the user's history, and the message of command dispatch: an action holds the
// targets that are done, undone and redone together, a category and a name, a description and
// named attributes. Beside it lives the process-wide undo state: the default, active and
// fallback undo managers, the process-wide undo listeners, the factory, the maximum number of
// undo steps and the merging of quick successions of like edits.

#include "base/CmObject.h"
#include "base/FAttributeValue.h"
#include "base/FMessage.h"
#include "base/String.h"
#include "gui/undo/UndoInterfaces.h"

#include <functional>
#include <vector>

namespace Quillmark {

class CmObjectFilter;
class GActionNode;

// One undoable change.
class IActionTarget : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6E73F99C, 0xCFCD4069, 0x82DAA0D1, 0x0C56795D)

	enum PerformType : int32
	{
		kDo = 0,
		kUndo = 1,
		kRedo = 2
	};
	// States of targets and actions.
	enum State : int32
	{
		kNew = 0,
		kExecuted = 1,
		kUndone = 2,
		kNothingToUndo = 3,
		kFailed = 4
	};
	// Modes of accept.
	enum AcceptMode : int32
	{
		kQuery = 0,
		kRemove = 1
	};

	virtual bool perform(int32 type) = 0;
	virtual int32 getState() const = 0;
	// A one-line description of the change; false when there is none.
	virtual bool getDescription(String& text) = 0;
	// Absorbs a newer target of the same kind; unmerge takes that back.
	virtual bool merge(IActionTarget* newer) = 0;
	virtual void unmerge(IActionTarget* newer) = 0;
	// Whether the target refers to an object the filter accepts.
	virtual bool accept(CmObjectFilter* filter, int32 mode, std::vector<IPtr<FUnknown>>* out) = 0;

protected:
	~IActionTarget() = default;
};

using TargetList = std::vector<IPtr<FUnknown>>;

class GActionTarget : public CmObject, public IActionTarget
{
public:
	SW_OBJECT_CLASS(GActionTarget, CmObject)

	GActionTarget() = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	virtual bool doAction() = 0;
	virtual bool undoAction() = 0;
	virtual bool redoAction() = 0;

	bool perform(int32 type) override;
	int32 getState() const override { return state; }
	bool getDescription(String& text) override { return false; }
	bool merge(IActionTarget* newer) override { return false; }
	void unmerge(IActionTarget* newer) override {}
	// The filter's answer for the target itself.
	bool accept(CmObjectFilter* filter, int32 mode, TargetList* out) override;
	virtual void setState(int32 value) { state = value; }

	// Wraps the target in a new action and performs it through the manager (the default one
	// when null); false without either.
	bool execute(UndoRedo::IUndoManager* manager, const char16* description);

private:
	int32 state = kNew;
};

// A plain "Action" in a message, and the receiver of every command action.
class IActionDispatcher
{
public:
	virtual ~IActionDispatcher() = default;
	virtual int32 dispatch(FMessage* message) = 0;
};

// Told of every action that was performed through dispatch.
class IActionWatcher
{
public:
	virtual ~IActionWatcher() = default;
	virtual void actionPerformed(GAction* action) = 0;
};

class GAction : public CmObject, public IObjectMessage
{
public:
	SW_OBJECT_CLASS(GAction, CmObject)

	static constexpr const char8* kDescriptionIdAttribute = "GActionDescriptionID";
	static constexpr const char8* kKeyCommandAttribute = "KeyCommand";
	static constexpr const char8* kActionAttribute = "Action";

	GAction(const char8* category = nullptr, const char8* name = nullptr);
	~GAction() override;
	GAction& operator=(const GAction&) = delete;

	// Histories make and drop actions by the hundred thousand: their memory is recycled.
	static void* operator new(size_t size);
	static void operator delete(void* memory, size_t size);

	// The same targets (held again), state, texts, copyable attributes and time; the copy is in
	// no tree.
	CmObject* clone() const override;

	const String& getCategory() const { return category; }
	void setCategory(const char8* text) { category.assign(text ? text : ""); }
	const String& getName() const { return name; }
	void setName(const char8* text) { name.assign(text ? text : ""); }
	const String& getDescriptionText() const { return description; }
	void setDescription(const char16* text);
	// The display text: the description attribute, else the targets' descriptions joined.
	bool getDescription(String& out);
	// An empty text removes the attribute.
	void setDescriptionId(const char16* text);
	int64 getKeyCommand();
	void setKeyCommand(int64 key);

	// ---- attributes (setters replace) ----
	const char16* getString(const char8* key);
	bool setString(const char8* key, const char16* text);
	bool setStringValue(const char8* key, const String& text) { return setString(key, text.text16()); }
	int64 getInt(const char8* key);
	bool setInt(const char8* key, int64 value);
	double getFloat(const char8* key);
	bool setFloat(const char8* key, double value);
	void* getRawObject(const char8* key) const;
	bool hasAttribute(const char8* key) const { return attributes.find(key) != nullptr; }
	bool removeAttribute(const char8* key) { return attributes.remove(key); }
	void removeAllAttributes() { attributes.removeAll(); }
	// ownership: 0 the pointer is stored as it is, 1 the action takes over the caller's
	// reference, 2 the action holds a reference of its own.
	bool setObject(const char8* key, CmObject* object, int32 ownership) override;
	CmObject* getObject(const char8* key) override;

	// ---- targets ----
	// With retain the caller keeps its reference; without it the action takes it over.
	void addTarget(IActionTarget* target, bool retain);
	bool hasTarget(IActionTarget* target) const;
	int32 countTargets() const { return int32(targets.size()); }
	IActionTarget* getTarget(int32 index) const;
	int32 getState() const { return state; }

	bool execute();
	bool undo();
	bool redo();
	bool merge(GAction* newer);
	// Moves the other's targets here and takes its state; nothing for the action itself.
	void takeTargets(GAction* other);
	bool accept(CmObjectFilter* filter, int32 mode, TargetList* out);

	// "Interpret" (perform) or "CanInterpret" to the action dispatcher; -1 without one.
	int32 interpret(bool perform);

	// Seconds of the local time of day at which the action was recorded; 0 before.
	uint32 getTimeSeconds() const { return timeSeconds; }
	void setTimeSeconds(uint32 seconds) { timeSeconds = seconds; }

	// The node that holds the action in an undo tree; set and cleared by the node.
	GActionNode* getNode() const { return node; }
	void setNode(GActionNode* value) { node = value; }

private:
	GAction(const GAction& other);

	// Nearly every action has one target: that one lives in the action itself.
	class TargetArray
	{
	public:
		using Entry = IPtr<IActionTarget>;

		TargetArray() = default;
		TargetArray(const TargetArray& other)
		{
			for(const Entry& entry : other)
				push_back(Entry(entry));
		}
		TargetArray& operator=(const TargetArray&) = delete;

		size_t size() const { return spilled ? heap.size() : (single ? 1 : 0); }
		bool empty() const { return size() == 0; }
		Entry* begin() { return spilled ? heap.data() : &single; }
		Entry* end() { return begin() + size(); }
		const Entry* begin() const { return spilled ? heap.data() : &single; }
		const Entry* end() const { return begin() + size(); }
		Entry& operator[](size_t index) { return begin()[index]; }
		const Entry& operator[](size_t index) const { return begin()[index]; }
		void push_back(Entry&& entry)
		{
			if(!spilled && !single)
			{
				single = std::move(entry);
				return;
			}
			if(!spilled)
			{
				heap.reserve(10);
				heap.push_back(std::move(single));
				spilled = true;
			}
			heap.push_back(std::move(entry));
		}
		void clear()
		{
			single.reset();
			heap.clear();
			spilled = false;
		}
		template <class Predicate>
		void removeIf(Predicate predicate)
		{
			if(spilled)
				std::erase_if(heap, predicate);
			else if(single && predicate(single))
				single.reset();
		}

	private:
		Entry single;
		std::vector<Entry> heap;
		bool spilled = false;
	};

	TargetArray targets;
	int32 state = IActionTarget::kFailed;
	String category;
	String name;
	String description;
	FStrIDAttributeList attributes;
	uint32 timeSeconds = 0;
	GActionNode* node = nullptr;
};

// ---- the process-wide undo state ----
UndoRedo::IUndoManager* getDefaultUndoManager();
// Not held.
void setDefaultUndoManager(UndoRedo::IUndoManager* manager);
UndoRedo::IUndoManager* getActiveUndoManager();
// Null stands for the fallback manager; the process-wide listeners hear of a change.
void setActiveUndoManager(UndoRedo::IUndoManager* manager);
UndoRedo::IUndoManager* getFallbackUndoManager();
void setFallbackUndoManager(UndoRedo::IUndoManager* manager);
// A manager that goes away leaves every slot naming it; an active one falls back first.
void forgetUndoManager(UndoRedo::IUndoManager* manager);

bool addGlobalUndoListener(UndoRedo::IUndoManagerListener* listener);
bool removeGlobalUndoListener(UndoRedo::IUndoManagerListener* listener);
bool hasGlobalUndoListeners();
// Calls the function for every process-wide listener in the order added.
void forEachGlobalUndoListener(const std::function<void(UndoRedo::IUndoManagerListener*)>& function);

UndoRedo::IMacroManager* getDefaultMacroManager();
UndoRedo::IUndoBranchManager* getDefaultBranchManager();
UndoRedo::IUndoBulkManager* getDefaultBulkManager();

// -1 unlimited, 0 records nothing.
int32 getMaxUndoSteps();
void setMaxUndoSteps(int32 steps);
bool isUndoUnlimited();
void setUndoUnlimited();
int32 getMergeInterval();
void setMergeInterval(int32 milliseconds);
bool isMergeEnabled();
void setMergeEnabled(bool on);

// The factory is held while installed.
UndoRedo::IUndoManagerFactory* getUndoManagerFactory();
void setUndoManagerFactory(UndoRedo::IUndoManagerFactory* factory);
// Null without a factory; a filtered manager that is not made deletes the filter.
UndoRedo::IUndoManager* createUndoManager();
UndoRedo::IUndoManager* createFilteredUndoManager(UndoRedo::IUndoManager* source, CmObjectFilter* filter);
UndoRedo::IUndoManager* createCombinedUndoManager(UndoRedo::IUndoManager* main, UndoRedo::IUndoManager* other);

// Not held; the command manager installs itself.
IActionDispatcher* getActionDispatcher();
void setActionDispatcher(IActionDispatcher* dispatcher);
// Not held; none by default.
IActionWatcher* getActionWatcher();
void setActionWatcher(IActionWatcher* watcher);

} // namespace Quillmark
