#pragma once
// What the undo and command tests share: a target that logs what it is asked to do and fails
// where a test tells it to, a filter for the objects targets touch, a listener that logs the
// notifications, a dependent that logs the change codes, and a fixture that resets the
// process-wide undo state.

#include "base/CmContainer.h"
#include "base/UpdateHandler.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GCombinedUndoManager.h"
#include "gui/undo/GUndoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::UndoTesting {

using Log = std::vector<std::string>;

class LogTarget : public GActionTarget
{
public:
	LogTarget(std::string label, Log* log = nullptr, CmObject* object = nullptr)
	: label(std::move(label)), log(log), object(object)
	{
	}

	bool doAction() override { return step("do", failDo, nothingToUndo); }
	bool undoAction() override { return step("undo", failUndo, false); }
	bool redoAction() override { return step("redo", failRedo, false); }
	bool getDescription(String& text) override
	{
		if(description.empty())
			return false;
		text.assign(description.c_str());
		return true;
	}
	bool merge(IActionTarget* newer) override
	{
		auto* other = dynamic_cast<LogTarget*>(newer);
		if(!mergeable || !other || !other->mergeable)
			return false;
		note("merge " + other->label);
		return true;
	}
	void unmerge(IActionTarget* newer) override
	{
		if(auto* other = dynamic_cast<LogTarget*>(newer))
			note("unmerge " + other->label);
	}
	bool accept(CmObjectFilter* filter, int32 mode, TargetList* out) override
	{
		return filter && object && filter->matches(object);
	}

	std::string label;
	Log* log;
	CmObject* object;
	std::string description;
	bool failDo = false;
	bool failUndo = false;
	bool failRedo = false;
	bool nothingToUndo = false;
	bool mergeable = false;

private:
	void note(const std::string& text)
	{
		if(log)
			log->push_back(text);
	}
	bool step(const char* what, bool fail, bool nothing)
	{
		note(std::string(what) + " " + label);
		if(nothing)
			setState(kNothingToUndo);
		return !fail;
	}
};

// Accepts one object.
class ObjectFilter : public CmObjectFilter
{
public:
	explicit ObjectFilter(CmObject* object) : object(object) {}
	bool matches(CmObject* candidate) override { return candidate == object; }
	CmObject* object;
};

// Logs every notification as a short text.
class LogListener : public UndoRedo::IUndoManagerListener
{
public:
	explicit LogListener(Log& log, std::string prefix = "") : log(log), prefix(std::move(prefix)) {}
	void actionAdding(GAction* action) override { note("adding", action); }
	void actionAdded(GAction* action) override { note("added", action); }
	void actionUndone(GAction* action, bool branch) override { note(branch ? "undone*" : "undone", action); }
	void actionRedone(GAction* action, bool branch) override { note(branch ? "redone*" : "redone", action); }
	void activeBranchChanged() override { log.push_back(prefix + "branch"); }
	void historyChanged() override { log.push_back(prefix + "history"); }
	void bulkModeEnded() override { log.push_back(prefix + "bulk"); }
	void historyCleared() override { log.push_back(prefix + "cleared"); }
	void lockChanged(bool locked) override { log.push_back(prefix + (locked ? "locked" : "unlocked")); }
	void activeUndoManagerChanged(UndoRedo::IUndoManager* manager) override { log.push_back(prefix + "active"); }

	Log& log;
	std::string prefix;

private:
	void note(const char* what, GAction* action)
	{
		log.push_back(prefix + what + " " + (action ? std::string(action->getName().text8()) : "-"));
	}
};

// Logs the change codes of the objects it depends on.
class CodeLog : public CmObject
{
public:
	using CmObject::update;
	void update(CmObject* changed, int32 message) override { codes.push_back(message); }
	std::vector<int32> codes;
};

// A new action named after its one target, not yet executed.
inline IPtr<GAction> makeAction(const std::string& name, LogTarget* target)
{
	IPtr<GAction> action = owned(new GAction(nullptr, name.c_str()));
	action->addTarget(target, false);
	return action;
}

// Resets the process-wide undo state around each test.
class UndoFixture : public ::testing::Test
{
public:
	static void reset()
	{
		// Dependents hear change codes through the update handler.
		UpdateHandler::instance(true);
		setMaxUndoSteps(-1);
		setMergeEnabled(true);
		setMergeInterval(800);
		GUndoManager::setBranchingOn(false);
		setDefaultUndoManager(nullptr);
		setFallbackUndoManager(nullptr);
		setActiveUndoManager(nullptr);
	}

protected:
	void SetUp() override { reset(); }
	void TearDown() override { reset(); }
};

} // namespace Quillmark::UndoTesting
