#include "base/values/IntValue.h"
#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"
#include "gui/tests/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark::ViewTesting {

namespace {

// Counts the change messages a value sends to its dependents.
class ChangeCounter : public CmObject
{
public:
	void update(CmObject*, int32 message) override { messages.push_back(message); }
	std::vector<int32> messages;
};

} // namespace

using ControlTest = ViewTest;

TEST_F(ControlTest, BindsAFreshValueWhenNoneIsGivenAndKeepsItsOwnReference)
{
	IPtr<UControl> unbound = owned(new UControl(Rect(0, 0, 10, 10), nullptr, nullptr, 7));
	Binding::Value* value = unbound->getValue();
	ASSERT_TRUE(value->isTypeOf("Binding::IntValue", false));
	EXPECT_EQ(value->getMin(), 0);
	EXPECT_EQ(value->getMax(), 100);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_EQ(unbound->getStyle(), 7);

	IPtr<Binding::IntValue> shared = owned(new Binding::IntValue(0, 5));
	{
		IPtr<UControl> control = owned(new UControl(Rect(0, 0, 10, 10), nullptr, shared, 0));
		EXPECT_EQ(shared->getRefCount(), 2);
	}
	EXPECT_EQ(shared->getRefCount(), 1);
}

TEST_F(ControlTest, ADestroyedValueLeavesAPlaceholderThatRebindsNormally)
{
	auto* dying = new Binding::IntValue(0, 5);
	IPtr<UControl> control = owned(new UControl(Rect(0, 0, 10, 10), nullptr, dying, 0));
	// The value announces its destruction while the control still holds its reference.
	control->update(dying, 2);
	dying->release();
	Binding::Value* placeholder = control->getValue();
	ASSERT_NE(placeholder, dying);
	EXPECT_EQ(placeholder->getMin(), 0);
	EXPECT_EQ(uint32(placeholder->getMax()), UControl::kPlaceholderMaximum);
	EXPECT_LT(placeholder->getMax(), placeholder->getMin());

	IPtr<Binding::IntValue> next = owned(new Binding::IntValue(0, 3));
	control->setValue(next);
	EXPECT_EQ(control->getValue(), next.get());
	EXPECT_EQ(next->getRefCount(), 2);
}

TEST_F(ControlTest, AValueDyingWhileBoundLeavesAWatchedPlaceholder)
{
	struct EnabledControl : UControl
	{
		using UControl::UControl;
		void setEnabled(bool on) override { enabled = on; }
		bool enabled = true;
	};
	IPtr<EnabledControl> control;
	{
		// A value embedded in its owner dies with it, whatever references others hold.
		Binding::IntValue member(0, 5);
		control = owned(new EnabledControl(Rect(0, 0, 10, 10), nullptr, &member, 0));
		EXPECT_EQ(control->getValue(), &member);
	}
	IPtr<Binding::Value> placeholder(control->getValue());
	EXPECT_EQ(placeholder->getMin(), 0);
	EXPECT_EQ(uint32(placeholder->getMax()), UControl::kPlaceholderMaximum);
	EXPECT_EQ(placeholder->getRefCount(), 2);
	// The control watches the placeholder: its enabled flag reaches the control.
	placeholder->setImmediateUpdate(true);
	placeholder->setEnabled(false);
	EXPECT_FALSE(control->enabled);

	IPtr<Binding::IntValue> next = owned(new Binding::IntValue(0, 3));
	control->setValue(next);
	EXPECT_EQ(placeholder->getRefCount(), 1);
	EXPECT_EQ(next->getRefCount(), 2);
	// A null value binds a fresh 0..100.
	control->setValue(nullptr);
	EXPECT_EQ(next->getRefCount(), 1);
	EXPECT_EQ(control->getValue()->getMax(), 100);
}

TEST_F(ControlTest, StyleBitsAndTheDefaultMarkOnlyChangeWhenThereIsSomethingToChange)
{
	struct CountingControl : UControl
	{
		using UControl::UControl;
		void setStyle(int32 style) override
		{
			calls++;
			UControl::setStyle(style);
		}
		int32 calls = 0;
	};
	struct DefaultCapable : UControl
	{
		using UControl::UControl;
		bool canBeDefaultControl() const override { return true; }
	};
	IPtr<CountingControl> control = owned(new CountingControl(Rect(0, 0, 10, 10), nullptr, nullptr, 1));
	control->addStyle(1);
	control->removeStyle(2);
	EXPECT_EQ(control->calls, 0);
	control->addStyle(6);
	control->removeStyle(1);
	EXPECT_EQ(control->calls, 2);
	EXPECT_EQ(control->getStyle(), 6);

	control->setStdDefControl(true);
	EXPECT_FALSE(control->isStdDefControl());
	IPtr<DefaultCapable> button = owned(new DefaultCapable(Rect(0, 0, 10, 10), nullptr, nullptr, 0));
	button->setStdDefControl(true);
	EXPECT_TRUE(button->isStdDefControl());
	button->setStdDefControl(false);
	EXPECT_FALSE(button->isStdDefControl());
}

TEST_F(ControlTest, RebindingTheSameValueSendsNothing)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 5));
	value->setImmediateUpdate(true);
	ChangeCounter counter;
	value->addDependent(&counter);
	IPtr<UControl> control = owned(new UControl(Rect(0, 0, 10, 10), nullptr, value, 0));
	control->setValue(value);
	EXPECT_TRUE(counter.messages.empty());
	value->removeDependent(&counter);
}

TEST_F(ControlTest, ADisabledValueTakesTheWindowsFocusAndEnablingDoesNotGiveItBack)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 5));
	auto* control = new UControl(Rect(10, 10, 60, 30), nullptr, value, 0);
	window->addView(control);
	window->setFocusView(control);
	value->setEnabled(false);
	control->update(value, 1);
	EXPECT_EQ(window->getFocusView(), nullptr);
	value->setEnabled(true);
	control->update(value, 1);
	EXPECT_EQ(window->getFocusView(), nullptr);
}

TEST_F(ControlTest, TheBaseIsNoDefaultButton)
{
	IPtr<UControl> control = owned(new UControl(Rect(0, 0, 10, 10), nullptr, nullptr, 0));
	control->setDefaultControl(true);
	EXPECT_FALSE(control->isDefaultControl());
	EXPECT_FALSE(control->canBeDefaultControl());
	UKeyCode key(u'a', 0, 0);
	EXPECT_FALSE(control->setShortcutKey(key));
	EXPECT_FALSE(control->getShortcutKey(key));
	EXPECT_TRUE(control->isTypeOf("UView", true));
	EXPECT_FALSE(control->isTypeOf("UView", false));
}

} // namespace Quillmark::ViewTesting
