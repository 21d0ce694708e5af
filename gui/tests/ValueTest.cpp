/*
 * Checks a bound value by what it tells the objects around it: dependents, its listener, the
 * application event hook and an archive. A change reaches dependents as message 1, queued until
 * deliverDeferred unless immediate updates are on, while performEdit also commits to the listener
 * through update. Edit brackets add a depth count on top, and flags decide whether their ends
 * commit as well. Recorders mostly sit on the stack beside the value, so a test detaches its
 * dependent before leaving a scope where the value could still reach it.
 */
#include "ValueTestSupport.h"

#include "archive/FNewArchive.h"
#include "base/values/IntValue.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quillmark;
using namespace Quillmark::Testing;
using Binding::Value;

namespace {

} // namespace

TEST(BindingValue, StartsAsAnEnabledOffSwitch)
{
	Value value;
	EXPECT_EQ(value.getFlags(), 0x201u);
	EXPECT_EQ(value.getType(), 1);
	EXPECT_EQ(value.getValue(), 0);
	EXPECT_EQ(value.getMin(), 0);
	EXPECT_EQ(value.getMax(), 1);
	EXPECT_TRUE(value.isEnabled());
	EXPECT_EQ(value.getTag(), 0);
	EXPECT_EQ(value.getListener(), nullptr);
	EXPECT_TRUE(value.isTypeOf("CmObject", true));
	EXPECT_STREQ(value.isA(), "Binding::Value");
	// The meta class answers UValue while isA answers Binding::Value, so the two names are not
	// interchangeable.
	EXPECT_STREQ(value.getMetaClass()->className, "UValue");
}

TEST(BindingValue, SetValueAnnouncesOnlyChangesAndPerformEditAlwaysCommits)
{
	Value value;
	RecordingListener listener;
	RecordingDependent control;
	value.setListener(&listener, 7, false);
	value.addDependent(&control);

	// The value already holds 0, so nothing is queued and even a delivery pass leaves the control
	// without a message.
	value.setValue(0);
	deliverDeferred();
	EXPECT_TRUE(control.messages.empty());

	value.setValue(1);
	EXPECT_TRUE(control.messages.empty());  // deferred until the update pass
	deliverDeferred();
	EXPECT_EQ(control.count(1), 1);
	EXPECT_EQ(listener.commits, 0);  // setValue alone does not commit

	// Repeating the current 1 still commits to the listener, but it is no change, so the control's
	// count stays at 1 after the next pass.
	value.performEdit(1);
	EXPECT_EQ(listener.commits, 1);
	EXPECT_EQ(listener.lastMessage, 1);
	deliverDeferred();
	EXPECT_EQ(control.count(1), 1);

	value.setImmediateUpdate(true);
	value.setValue(0);
	EXPECT_EQ(control.count(1), 2);  // at once

	value.removeDependent(&control);
}

TEST(BindingValue, SilentAndQuietValuesAnnounceNothing)
{
	RecordingDependent control;
	{
		Value value;
		value.setImmediateUpdate(true);
		value.addDependent(&control);
		// Muting covers the state as well as the value: neither the change to 1 nor the disabling
		// reaches the control.
		value.setNotify(false);
		value.setValue(1);
		value.setEnabled(false);
		EXPECT_TRUE(control.messages.empty());
		value.setNotify(true);
		value.setMarked(true);
		EXPECT_EQ(control.count(5), 1);
		value.removeDependent(&control);
	}
	// The same control serves both blocks, so message 5 from the first must go before the second
	// is judged.
	control.messages.clear();
	{
		Value value;
		value.setImmediateUpdate(true);
		// Adding the first dependent clears this flag. The earlier change to 1 is not made up for;
		// only the later change to 0 is counted.
		value.setFlags(Value::kQuietUntilWatched, true);
		value.setValue(1);
		value.addDependent(&control);
		EXPECT_FALSE(value.getFlags() & Value::kQuietUntilWatched);
		value.setValue(0);
		EXPECT_EQ(control.count(1), 1);
		value.removeDependent(&control);
	}
}

TEST(BindingValue, CommitReachesTheEventHookUnlessTheValueOptsOut)
{
	CountingHook hook;
	Value value;
	value.performEdit(1);  // no hook registered: nothing to report to
	// Declared after the hook and the value, the scope ends first and resets the global pointer
	// before either of them is destroyed.
	HookScope scope(&hook);
	value.performEdit(0);
	// The second call repeats the state, so the hook hears of editing once.
	value.setEditState(true);
	value.setEditState(true);
	EXPECT_EQ(hook.changes, 1);
	EXPECT_EQ(hook.editing, 1);
	// With this flag set, a real change to 1 and a real end of editing both leave the hook's
	// counts at 1.
	value.setFlags(Value::kNoEventHook, true);
	value.performEdit(1);
	value.setEditState(false);
	EXPECT_EQ(hook.changes, 1);
	EXPECT_EQ(hook.editing, 1);
}

TEST(BindingValue, NestedEditBracketsActOnlyAtTheOutermostLevel)
{
	Value value;
	RecordingListener listener;
	RecordingDependent control;
	value.setImmediateUpdate(true);
	value.setListener(&listener, 1, false);
	value.setSendEditMessages(true);
	value.addDependent(&control);

	value.beginEdit();
	value.beginEdit();
	EXPECT_TRUE(value.isEditing());
	value.endEdit(true);
	EXPECT_TRUE(value.isEditing());
	value.endEdit(true);
	EXPECT_FALSE(value.isEditing());
	EXPECT_EQ(control.count(4), 2);  // once on, once off
	EXPECT_EQ(listener.messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	EXPECT_EQ(listener.messagesWithValue, 2);
	EXPECT_EQ(listener.commits, 0);  // not edit bracketed

	// A stray end only clears a stale editing flag.
	value.endEdit(true);
	// This raises the editing flag without opening a bracket. The end below finds no depth to
	// close, so it drops the flag and sends no third edit message.
	value.setEditState(true);
	value.endEdit(true);
	EXPECT_FALSE(value.isEditing());
	EXPECT_EQ(listener.messages.size(), 2u);
	value.removeDependent(&control);
}

TEST(BindingValue, BracketedEditsCommitAndMarkUnconfirmedEnds)
{
	Value value;
	RecordingListener listener;
	value.setListener(&listener, 1, false);
	value.setEditBracketed(true);
	EXPECT_TRUE(value.getFlag(1));

	value.beginEdit();
	EXPECT_EQ(listener.commits, 1);
	value.endEdit(false);
	EXPECT_EQ(listener.commits, 2);
	// The listener copied the flags during the commit. The mark exists only for that call and is
	// gone once endEdit returns.
	EXPECT_TRUE(listener.lastFlags & Value::kEditNotConfirmed);
	EXPECT_FALSE(value.getFlags() & Value::kEditNotConfirmed);

	value.endEdit(true);  // no bracket open: nothing
	EXPECT_EQ(listener.commits, 2);

	// toggle brackets itself: begin commits, the edit commits, the end commits.
	value.toggle();
	EXPECT_EQ(value.getValue(), 1);
	EXPECT_EQ(listener.commits, 5);
	EXPECT_FALSE(listener.lastFlags & Value::kEditNotConfirmed);

	// Commit at end without edit bracketing.
	value.setEditBracketed(false);
	// This flag commits at the end only: the begin leaves the count at 5 and the end makes it 6.
	value.setFlags(Value::kCommitAtEnd, true);
	value.beginEdit();
	EXPECT_EQ(listener.commits, 5);
	value.endEdit(true);
	EXPECT_EQ(listener.commits, 6);
}

namespace {

// Plays the plug side of a value: it counts the calls and keeps the last tag and value. It offers
// IPlugEditListener only while withEditListener is true, so a caller must ask for that interface
// and cannot assume it.
class TestPlug : public FObject, public IPlugController, public IPlugEditListener
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IPlugController)
		if(withEditListener)
			SW_QUERY_INTERFACE(iid, obj, IPlugEditListener)
		return FObject::queryInterface(iid, obj);
	}
	// The interfaces and FObject each declare reference counting; forwarding to FObject keeps a
	// single count whichever interface is used.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	tresult getParameter(const char8*, FUnknown** parameter) override
	{
		*parameter = nullptr;
		return ResultFalse;
	}
	tresult valueChanged(IValue2* value, int32 tag) override
	{
		changes++;
		lastTag = tag;
		// -1 stands for a call without a value, distinct from the initial 0.
		lastValue = value ? value->getIntValue() : -1;
		return ResultOk;
	}
	tresult beginEdit(IValue2*) override
	{
		begins++;
		return ResultOk;
	}
	tresult endEdit(IValue2*) override
	{
		ends++;
		return ResultOk;
	}

	bool withEditListener = true;
	int32 changes = 0;
	int32 lastTag = 0;
	int32 lastValue = 0;
	int32 begins = 0;
	int32 ends = 0;
};

} // namespace

TEST(BindingValue, PlugTargetForwardsEditsButBracketsNeverCommit)
{
	TestPlug plug;
	Value value;
	value.setEditBracketed(true);
	// The value wraps the controller in a UPlugTarget, which becomes its listener. The value owns
	// that wrapper, not the plug on the stack.
	value.setPlugTarget(static_cast<IPlugController*>(&plug), 42);
	EXPECT_TRUE(value.sendsEditMessages());
	EXPECT_TRUE(value.getFlags() & Value::kOwnsListener);
	CmObject* target = CmObject::fromUnknown(value.getListener());
	ASSERT_NE(target, nullptr);
	EXPECT_TRUE(target->isTypeOf("UPlugTarget", true));
	void* receiver = nullptr;
	ASSERT_EQ(value.getListener()->queryInterface(IMessageReceiver::iid, &receiver), ResultOk);
	FMessage ask("IsPlugTarget");
	EXPECT_EQ(static_cast<IMessageReceiver*>(receiver)->receiveMessage(&ask), 1);
	// queryInterface handed out a counted reference, so it is given back here.
	static_cast<IMessageReceiver*>(receiver)->release();

	// With an ordinary listener, this bracketed sequence would commit three times. Here the begin
	// and end go to beginEdit and endEdit, and only performEdit counts as a change.
	value.beginEdit();
	value.performEdit(1);
	value.endEdit(true);
	EXPECT_EQ(plug.begins, 1);
	EXPECT_EQ(plug.ends, 1);
	EXPECT_EQ(plug.changes, 1);  // only the edit itself
	EXPECT_EQ(plug.lastTag, 42);
	EXPECT_EQ(plug.lastValue, 1);

	value.setPlugTarget(nullptr, 0);
	EXPECT_EQ(value.getListener(), nullptr);
}

TEST(BindingValue, ConstrainClampsOrWraps)
{
	Binding::IntValue value(0, 9);
	EXPECT_EQ(value.constrain(10), 9);
	EXPECT_EQ(value.constrain(-1), 0);
	value.setWrapping(true);
	EXPECT_TRUE(value.getFlag(16));
	EXPECT_EQ(value.constrain(10), 0);
	EXPECT_EQ(value.constrain(-1), 9);
	EXPECT_EQ(value.constrain(5), 5);
	// This range holds 2^32 numbers, a span that becomes 0 in 32 bits. Wrapping must still return
	// 7 unchanged.
	Binding::IntValue wide(INT32_MIN, INT32_MAX);
	wide.setWrapping(true);
	EXPECT_EQ(wide.constrain(7), 7);
}

TEST(BindingValue, TextOfAnotherValueLeavesTheValueUnannounced)
{
	Value value;
	RecordingDependent control;
	value.setImmediateUpdate(true);
	value.addDependent(&control);
	String text;
	// The value holds 0 and is asked for the text of 1. Afterwards its number, its flags and its
	// dependents must show no trace of the question.
	value.toStringForValue(1, text);
	EXPECT_EQ(text.compare(ConstString(u"On")), 0);
	EXPECT_EQ(value.getValue(), 0);
	EXPECT_TRUE(control.messages.empty());
	EXPECT_FALSE(value.getFlags() & Value::kSilent);
	value.removeDependent(&control);
}

TEST(BindingValue, ParsesOnlyTheExactOnText)
{
	Value value;
	value.fromString(u"On");
	EXPECT_EQ(value.getValue(), 1);
	for(const char16* text : {u"on", u"Off", u"1", u"", u"On "})
	{
		// Starting from 1 proves that the 0 below was written by fromString. Case, a digit and a
		// trailing space all break the match.
		value.setValue(1);
		value.fromString(text);
		EXPECT_EQ(value.getValue(), 0);
	}
	EXPECT_FALSE(value.parseText(nullptr, true));
}

TEST(BindingValue, ParseTextWithoutListenerStillReachesDependents)
{
	Value value;
	RecordingListener listener;
	RecordingDependent control;
	value.setImmediateUpdate(true);
	value.setListener(&listener, 3, false);
	value.addDependent(&control);
	// False keeps the commit from the listener while dependents still get the change, and the
	// listener stays attached.
	EXPECT_TRUE(value.parseText(u"On", false));
	EXPECT_EQ(listener.commits, 0);
	EXPECT_EQ(control.count(1), 1);
	EXPECT_EQ(value.getListener(), &listener);
	EXPECT_TRUE(value.parseText(u"Off", true));
	EXPECT_EQ(listener.commits, 1);
	value.removeDependent(&control);
}

TEST(BindingValue, TextBufferSizes)
{
	Binding::IntValue value(0, 100000);
	value.setValue(12345);
	struct Case
	{
		int32 size;
		const char16* expected;  // null: nothing written
	};
	// The size counts the terminator: 3 leaves room for "12", and 6 is the exact fit for "12345".
	const Case cases[] = {{1, u""}, {3, u"12"}, {6, u"12345"}, {50, u"12345"}, {0, nullptr}, {-5, nullptr}};
	for(const Case& c : cases)
	{
		char16 buffer[64];
		for(char16& unit : buffer)
			unit = u'#';
		int32 size = c.size;
		// Passing buffer + 1 keeps buffer[0] as a guard that reveals a write before the start.
		value.getTextBuffer(buffer + 1, &size);
		EXPECT_EQ(buffer[0], u'#') << c.size;  // nothing written before the buffer
		if(c.expected)
			EXPECT_EQ(ConstString(buffer + 1).compare(ConstString(c.expected)), 0) << c.size;
		else
			EXPECT_EQ(buffer[1], u'#') << c.size;
	}
	int32 needed = 0;
	// Without a buffer the call reports the size needed: five digits and the terminator.
	value.getTextBuffer(nullptr, &needed);
	EXPECT_EQ(needed, 6);
	char16 untouched[4] = {u'#', u'#', u'#', u'#'};
	value.getTextBuffer(untouched, nullptr);  // no size, no bound: nothing copied
	EXPECT_EQ(untouched[0], u'#');

	char16 text128[128];
	value.getText128(text128);
	EXPECT_EQ(ConstString(text128).compare(ConstString(u"12345")), 0);
}

TEST(BindingValue, DestroyedValueDeliversNoQueuedNotification)
{
	RecordingDependent control;
	{
		Value value;
		value.addDependent(&control);
		// This change is still queued when the value dies. The control gets only message 2 from
		// the destruction, and the later pass must not deliver a change from a dead sender.
		value.setValue(1);
	}
	EXPECT_EQ(control.messages, std::vector<int32>{2});
	deliverDeferred();
	EXPECT_EQ(control.messages, std::vector<int32>{2});
}

TEST(BindingValue, CopiesKeepListenerAndFlagsButNotTheEditDepth)
{
	Value value;
	RecordingListener* listener = new RecordingListener;
	value.setListener(listener, 9, true);  // owned: the value took the reference
	value.setValue(1);
	value.beginEdit();
	CmObject* copy = value.clone();
	auto* other = static_cast<Value*>(copy);
	EXPECT_EQ(other->getValue(), 1);
	EXPECT_EQ(other->getTag(), 9);
	// The comparison needs the same FUnknown base that setListener received, hence the cast by way
	// of IDependent.
	EXPECT_EQ(other->getListener(), static_cast<FUnknown*>(static_cast<IDependent*>(listener)));
	EXPECT_EQ(listener->getRefCount(), 2);
	other->endEdit(true);  // depth 0 in the copy: only clears the copied editing flag
	EXPECT_FALSE(other->isEditing());
	// Releasing the clone also gives up its hold on the listener, taking the count from 2 back to
	// 1.
	copy->release();
	EXPECT_EQ(listener->getRefCount(), 1);
	// The clone's end did not touch the original, whose bracket is still open until here.
	value.endEdit(true);
}

TEST(BindingValue, ArchiveRoundTrip)
{
	FMemoryStream stream;
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
		value->setValue(77);
		FNewArchive archive(&stream, true);
		ASSERT_TRUE(archive.writeObject(value));
		IPtr<Value> flag = owned(new Value);
		flag->setValue(1);
		ASSERT_TRUE(archive.writeObject(flag));
	}
	stream.seek(0, 0);
	FNewArchive archive(&stream, false);
	IPtr<CmObject> read = owned(archive.readObject("Binding::IntValue"));
	ASSERT_TRUE(read);
	ASSERT_TRUE(read->isTypeOf("Binding::IntValue", false));
	// The binary form holds the value only; the default range 0..1 constrains it.
	EXPECT_EQ(static_cast<Value*>(read.get())->getValue(), 1);
	// Objects come back in the order written, so the flag can only be read after the IntValue.
	IPtr<CmObject> flag = owned(archive.readObject("Binding::Value"));
	ASSERT_TRUE(flag);
	EXPECT_EQ(static_cast<Value*>(flag.get())->getValue(), 1);
}
