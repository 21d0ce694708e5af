#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/values/ValueProxy.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Testing;
using namespace Quillmark::Binding;

TEST(ValueProxy, WithoutTargetAnswersDefaultsAndIgnoresEdits)
{
	IPtr<ValueProxy> proxy = owned(new ValueProxy);
	EXPECT_EQ(proxy->getTag(), -1);
	EXPECT_TRUE(proxy->getFlags() & Value::kNoEventHook);
	proxy->performEdit(1);
	proxy->setMax(9);
	EXPECT_EQ(proxy->getValue(), 0);
	EXPECT_EQ(proxy->getMax(), 1);
	EXPECT_EQ(proxy->getMin(), 0);
	EXPECT_TRUE(proxy->getClientFlagA());
	EXPECT_FALSE(proxy->isEnabled());
	String text(u"kept");
	proxy->toString(text);
	EXPECT_EQ(text.compare(ConstString(u"kept")), 0);
	EXPECT_EQ(proxy->getFinalTarget(), nullptr);
	EXPECT_EQ(proxy->getTargetValue(), nullptr);
}

TEST(ValueProxy, TakesOverTheTargetsListenerAndTag)
{
	IntValue target(0, 10);
	RecordingListener controller;
	target.setListener(&controller, 7, false);
	IPtr<ValueProxy> proxy = owned(new ValueProxy(&target));
	EXPECT_EQ(proxy->getListener(), target.getListener());
	EXPECT_EQ(proxy->getTag(), 7);
	EXPECT_EQ(proxy->getTarget(), &target);

	proxy->performEdit(4);
	EXPECT_EQ(target.getValue(), 4);
	EXPECT_EQ(proxy->getValue(), 4);
	EXPECT_EQ(controller.commits, 1);

	proxy->setTag(9);
	EXPECT_EQ(target.getTag(), 9);

	RecordingListener other;
	proxy->setSharedListener(&other, 3);
	EXPECT_EQ(target.getListener(), proxy->getListener());
	EXPECT_EQ(target.getTag(), 3);

	IPtr<AliasValue> alias = owned(new AliasValue(&target));
	RecordingListener own;
	alias->setListener(&own, 11, false);
	alias->setTag(12);
	EXPECT_EQ(alias->getListener(), static_cast<FUnknown*>(static_cast<IDependent*>(&own)));
	EXPECT_EQ(alias->getTag(), 12);
	EXPECT_EQ(target.getTag(), 3);
	alias->setSharedListener(&controller, 1);
	EXPECT_EQ(alias->getTag(), 12);
	EXPECT_EQ(target.getTag(), 1);
	proxy->setTarget(nullptr);
	alias->setTarget(nullptr);
}

TEST(ValueProxy, OwnListenerMakesTheTargetCommitTwice)
{
	IntValue target(0, 10);
	IPtr<ValueProxy> proxy = owned(new ValueProxy(&target));
	RecordingListener controller;
	proxy->setListener(&controller, 1, false);
	CountingHook hook;
	HookScope scope(&hook);
	// Once inside the target's own performEdit, once through the proxy's commit; the proxy
	// itself never reports to the hook.
	proxy->performEdit(5);
	EXPECT_EQ(target.getValue(), 5);
	EXPECT_EQ(hook.changes, 2);
	EXPECT_EQ(controller.commits, 0);

	target.setListener(&controller, 1, false);
	proxy->performEdit(6);
	EXPECT_EQ(hook.changes, 3);
	EXPECT_EQ(controller.commits, 1);
	proxy->setTarget(nullptr);
}

TEST(ValueProxy, LosesItsDestroyedTargetAndTellsItsControls)
{
	IPtr<ValueProxy> proxy = owned(new ValueProxy);
	RecordingDependent control;
	proxy->setImmediateUpdate(true);
	proxy->addDependent(&control);
	{
		IntValue target(0, 3);
		proxy->setTarget(&target);
		target.setImmediateUpdate(true);
		target.setValue(2);
		EXPECT_EQ(control.count(1), 2);  // pointing, then the change passed on at once
		EXPECT_EQ(proxy->getValue(), 2);
	}
	EXPECT_EQ(proxy->getTarget(), nullptr);
	EXPECT_EQ(proxy->getValue(), 0);
	EXPECT_EQ(control.count(1), 3);
	proxy->removeDependent(&control);

	IPtr<AliasValue> alias = owned(new AliasValue);
	{
		IntValue target(0, 3);
		alias->setTarget(&target);
	}
	EXPECT_EQ(alias->getTarget(), nullptr);
}

TEST(ValueProxy, FinalTargetThroughAChainAndTargetFromUnknowns)
{
	IntValue value(0, 5);
	IPtr<ValueProxy> inner = owned(new ValueProxy(&value));
	IPtr<ValueProxy> outer = owned(new ValueProxy(inner));
	EXPECT_EQ(outer->getFinalTarget(), &value);
	EXPECT_EQ(outer->getFinalTargetValue(), value.asValue2());
	EXPECT_EQ(outer->getTargetValue(), inner->asValue2());

	IPtr<ValueProxy> proxy = owned(new ValueProxy);
	proxy->setTargetFrom(value.asValue2());
	EXPECT_EQ(proxy->getTarget(), &value);
	RecordingDependent notAValue;
	proxy->setTargetFrom(&notAValue);
	EXPECT_EQ(proxy->getTarget(), nullptr);
	proxy->setTargetFrom(value.asValue2());
	proxy->setTargetFrom(nullptr);
	EXPECT_EQ(proxy->getTarget(), nullptr);

	// Interfaces the proxy lacks are asked of the target.
	IPtr<StringValue> text = owned(new StringValue(u"x"));
	void* face = nullptr;
	EXPECT_EQ(outer->queryInterface(IValueProxy::iid, &face), ResultOk);
	static_cast<IValueProxy*>(face)->release();
	outer->setTarget(nullptr);
	inner->setTarget(nullptr);
}

TEST(ValueProxy, CommitMirrorsTheTargetsUnconfirmedBit)
{
	IntValue target(0, 5);
	RecordingListener controller;
	target.setListener(&controller, 0, false);
	target.setEditBracketed(true);
	IPtr<ValueProxy> proxy = owned(new ValueProxy(&target));
	proxy->beginEdit();
	proxy->endEdit(false);
	EXPECT_TRUE(controller.lastFlags & Value::kEditNotConfirmed);
	EXPECT_FALSE(proxy->getFlags() & Value::kEditNotConfirmed);
	EXPECT_FALSE(target.getFlags() & Value::kEditNotConfirmed);
	EXPECT_EQ(controller.commits, 2);
	proxy->setTarget(nullptr);
}
