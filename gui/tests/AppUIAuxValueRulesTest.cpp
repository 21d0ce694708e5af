// The built-in aux-value rules through real aux-value proxies: the state each one reports, how a
// set or an edit spreads over the main and aux values (in which order, with which commits), the
// resets with their later pulses, and the registry that makes them by name.

#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "gui/UpdateTimer.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/AuxValueRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Values {
namespace AuxValueRulesTesting {

using Log = std::vector<std::string>;

// Logs "<name>=<value>" for a change (as a dependent) or "commit <name>=<value>" (as listener).
class Recorder : public CmObject
{
public:
	Recorder(Log& log, std::string prefix) : log(log), prefix(std::move(prefix)) {}
	using CmObject::update;
	// One class serves both roles, told apart by the prefix. The text holds the value at the
	// moment of the call, so a pulse shows up as two entries, 1 and then 0.
	void update(CmObject* changed, int32) override
	{
		auto* value = dynamic_cast<Binding::Value*>(changed);
		if(!value)
			return;
		// The tags are the ones makeValue() hands out; a tag other than 0 or 1 is logged as
		// "reset".
		const char* name = value->getTag() == 0 ? "main" : value->getTag() == 1 ? "aux" : "reset";
		log.push_back(prefix + name + "=" + std::to_string(value->getValue()));
	}
	// Belongs to the fixture, which declares it ahead of the recorders so that it is still there
	// when their references go.
	Log& log;
	std::string prefix;
};

class AuxValueRulesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		application = Core::createAppContext();
		// Remembered before the queue is set up for the test, so that TearDown() can put the same
		// worker back.
		previousWorker = Threading::getJobQueue().getWorker();
		Model::registerDefaultEventQueue(*application, Model::getNoQueueWorker());
		// The factories outlive a single test, so they are registered once per process and not
		// once per fixture.
		static bool registered = false;
		if(!registered)
			registerAuxValueFactories();
		registered = true;
	}
	void TearDown() override
	{
		// Pulses still waiting run now, while the values and recorders they touch exist. After
		// this the recorders are taken off every value, and the context and worker are replaced
		// last.
		drain();
		for(auto& value : values)
		{
			value->removeDependent(changes);
			value->setListener(nullptr, 0, false);
		}
		application->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
		Threading::getJobQueue().setWorker(previousWorker);
		Core::createAppContext();
	}
	static void drain()
	{
		// Repeats until a pass handles nothing, because a job that runs may queue another one.
		while(Threading::getJobQueue().processAll() > 0)
		{
		}
	}
	// Tag 0 main, 1 the first aux value, 2 the second; each 0..1 at the given value.
	IPtr<Binding::IntValue> makeValue(int32 tag, int32 start)
	{
		auto value = owned(new Binding::IntValue(0, 1));
		// The start value is set before the recorders are attached, so it does not show up in the
		// log. Immediate updates then make a change reach the log during the set itself, which is
		// why the order of entries is the order of the writes.
		value->setValue(start);
		value->setImmediateUpdate(true);
		value->setListener(static_cast<CmObject*>(commits.get()), tag, false);
		value->addDependent(changes);
		// The list keeps each value reachable for TearDown(), also when a later makeProxy() has
		// replaced mainValue or auxValue.
		values.push_back(value);
		return value;
	}
	// A negative second means that there is one aux value. Otherwise secondValue is assigned
	// inside the argument list, so the fixture and the proxy share the same object.
	IPtr<AuxValueProxy> makeProxy(const char* rule, int32 main, int32 aux, const char* auxName = nullptr,
	                              int32 second = -1, const char* secondName = nullptr)
	{
		mainValue = makeValue(0, main);
		auxValue = makeValue(1, aux);
		IPtr<AuxValueProxy> proxy;
		if(second < 0)
			proxy = createAuxValueProxy(mainValue, {auxValue, auxName});
		else
			proxy = createAuxValueProxy(mainValue, {auxValue, auxName}, {secondValue = makeValue(2, second), secondName});
		proxy->setRule(createAuxValueRule(rule));
		// Cleared last, so that nothing reported while the rule was being set counts as heard by
		// the test.
		log.clear();
		return proxy;
	}

	Core::IAppContext* application = nullptr;
	Model::IQueueWorker* previousWorker = nullptr;
	Log log;
	IPtr<Recorder> commits = owned(new Recorder(log, "commit "));
	IPtr<Recorder> changes = owned(new Recorder(log, ""));
	std::vector<IPtr<Binding::IntValue>> values;
	IPtr<Binding::IntValue> mainValue, auxValue, secondValue;
};

TEST_F(AuxValueRulesTest, TheRegistryMakesANewRuleOfEachNameEveryTime)
{
	auto& factories = getAuxValueRuleFactories();
	ASSERT_GE(factories.size(), 3u);
	std::vector<std::string> names;
	for(const auto& entry : factories)
		names.push_back(entry.name);
	const std::vector<std::string> ours{"toggle/lock", "active/bypass/reset", "reset"};
	// Looks for the three names as one unbroken run in this order, which allows other rules to be
	// registered before or after them.
	EXPECT_NE(std::search(names.begin(), names.end(), ours.begin(), ours.end()), names.end());

	auto first = createAuxValueRule("toggle/lock");
	auto second = createAuxValueRule("toggle/lock");
	ASSERT_TRUE(first && second);
	EXPECT_NE(first.get(), second.get());
	EXPECT_NE(dynamic_cast<ToggleLockRule*>(first.get()), nullptr);
	EXPECT_NE(dynamic_cast<ActiveBypassResetValueRule*>(createAuxValueRule("active/bypass/reset").get()), nullptr);
	EXPECT_NE(dynamic_cast<ResetValueRule*>(createAuxValueRule("reset").get()), nullptr);
	// Names must match exactly: another case, a trailing space or just the first part of a name
	// finds no rule.
	for(const char* unknown : {"Reset", "reset ", "toggle", ""})
		EXPECT_FALSE(createAuxValueRule(unknown)) << unknown;
}

TEST_F(AuxValueRulesTest, ToggleLockReportsTheLockOverTheToggleAndWritesTheLockFirst)
{
	struct State
	{
		int32 toggle, lock, reported;
	} states[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 2}};
	for(const State& state : states)
	{
		auto proxy = makeProxy("toggle/lock", state.toggle, state.lock);
		EXPECT_EQ(proxy->getValue(), state.reported) << state.toggle << state.lock;
		EXPECT_EQ(proxy->getMin(), 0);
		EXPECT_EQ(proxy->getMax(), 2);
	}

	struct Write
	{
		int32 value;
		bool edit;
		// A plain set logs just the values that changed. An edit writes first and then commits
		// both, lock before toggle, even when one kept its value: editing to 1 gives main=1, then
		// the commits of aux=0 and main=1. The values 3 and -1 are not clamped to the range; they
		// leave both off, like 0.
		Log heard;
		int32 reported;
	} writes[] = {
	    {2, false, {"aux=1"}, 2},
	    {1, false, {"main=1"}, 1},
	    {1, true, {"main=1", "commit aux=0", "commit main=1"}, 1},
	    {0, false, {}, 0},
	    {3, true, {"commit aux=0", "commit main=0"}, 0},
	    {-1, false, {}, 0},
	};
	for(const Write& write : writes)
	{
		auto proxy = makeProxy("toggle/lock", 0, 0);
		if(write.edit)
			proxy->performEdit(write.value);
		else
			proxy->setValue(write.value);
		EXPECT_EQ(log, write.heard) << write.value << write.edit;
		EXPECT_EQ(proxy->getValue(), write.reported) << write.value << write.edit;
	}

	// From the lock to the toggle: the lock goes first.
	auto proxy = makeProxy("toggle/lock", 0, 1);
	proxy->setValue(1);
	EXPECT_EQ(log, (Log{"aux=0", "main=1"}));

	// A reset resets the toggle and keeps the lock; without a default there is none.
	proxy = makeProxy("toggle/lock", 1, 1);
	EXPECT_FALSE(proxy->resetToDefaultValue());
	// Made outside makeValue(), so nothing is logged for it and its value is checked directly. Its
	// default is 0; the IntValue used above has none, which is why that reset returned false. The
	// aux value is still the one at 1 from the last makeProxy().
	auto toggle = owned(new Binding::IntDefValue(0, 1, 0));
	toggle->setValue(1);
	proxy = createAuxValueProxy(toggle, {auxValue});
	proxy->setRule(createAuxValueRule("toggle/lock"));
	EXPECT_TRUE(proxy->resetToDefaultValue());
	EXPECT_EQ(toggle->getValue(), 0);
	EXPECT_EQ(auxValue->getValue(), 1);
}

TEST_F(AuxValueRulesTest, ActiveBypassResetTogglesTheBypassOnlyWhileActive)
{
	struct State
	{
		int32 bypass, active, reported;
	} states[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {1, 1, 2}};
	// The main value is the bypass, and the rule finds the other one by its name "active". A
	// bypass that is on while not active is reported as 0, not 2.
	for(const State& state : states)
		EXPECT_EQ(makeProxy("active/bypass/reset", state.bypass, state.active, "active")->getValue(), state.reported)
		    << state.bypass << state.active;

	// Not active: nothing, whatever is asked.
	auto proxy = makeProxy("active/bypass/reset", 0, 0, "active");
	for(int32 asked : {0, 1, 2, 7})
		proxy->performEdit(asked);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(proxy->getValue(), 0);

	// Active: every set toggles the bypass, the edit commits it.
	proxy = makeProxy("active/bypass/reset", 0, 1, "active");
	// The number asked for does not matter. The three calls take the bypass from 0 to 1, back to 0
	// with a commit, and to 1 again, even though the last one asks for 0. On and active is
	// reported as 2.
	proxy->setValue(1);
	proxy->performEdit(1);
	proxy->setValue(0);
	EXPECT_EQ(log, (Log{"main=1", "main=0", "commit main=0", "main=1"}));
	EXPECT_EQ(proxy->getValue(), 2);

	// Without "active" the state stays as it was.
	proxy = makeProxy("active/bypass/reset", 1, 1, "other");
	// Both values are 1, but without an aux value of the right name the rule reports 0 and a set
	// leaves the main value alone.
	EXPECT_EQ(proxy->getValue(), 0);
	proxy->setValue(1);
	EXPECT_EQ(mainValue->getValue(), 1);
}

TEST_F(AuxValueRulesTest, ResetsPulseTheirAuxValueLaterAndOnlyWhileTheRuleLives)
{
	struct Case
	{
		const char* rule;
		int32 active; // -1: no "active"
		// The pulse sets 1, commits it, and goes back to 0 without a second commit.
		Log heard;    // once the queue ran
	} cases[] = {
	    {"reset", -1, {"aux=1", "commit aux=1", "aux=0"}},
	    {"active/bypass/reset", 1, {"reset=1", "commit reset=1", "reset=0"}},
	    {"active/bypass/reset", 0, {}},
	};
	for(const Case& test : cases)
	{
		IPtr<AuxValueProxy> proxy = test.active < 0 ? makeProxy(test.rule, 0, 0)
		                                            : makeProxy(test.rule, 0, test.active, "active", 0, "reset");
		// The result says that the rule took the reset, not that a pulse follows: the row that is
		// not active returns true as well and stays silent.
		EXPECT_TRUE(proxy->resetToDefaultValue()) << test.rule;
		EXPECT_TRUE(log.empty()) << "not before the queue runs";
		drain();
		EXPECT_EQ(log, test.heard) << test.rule << test.active;
	}

	auto proxy = makeProxy("reset", 1, 0);
	// This rule has no state to show: value, minimum and maximum are all -1 although the main
	// value is 1, and an edit writes nothing.
	EXPECT_EQ(proxy->getValue(), -1);
	EXPECT_EQ(proxy->getMin(), -1);
	EXPECT_EQ(proxy->getMax(), -1);
	proxy->performEdit(1);
	EXPECT_EQ(log, (Log{}));

	// The rule goes before the queue runs: the pulse does nothing.
	EXPECT_TRUE(proxy->resetToDefaultValue());
	// Replacing the rule drops the proxy's reference while the pulse is still queued, so the job
	// must notice that its rule has gone. The log is cleared again to leave out whatever the
	// exchange itself reports.
	proxy->setRule(createAuxValueRule("toggle/lock"));
	log.clear();
	drain();
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(auxValue->getValue(), 0);
}

} // namespace AuxValueRulesTesting
} // namespace Quillmark::AppUI::Values
