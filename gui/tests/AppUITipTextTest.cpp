// The tooltips of AppUI controls: own tooltips and state-picked tips, the title and value parts
// with their accessors and a provider, translated escapes and the key of the assigned command.

#include "gui/tests/CommandTestSupport.h"
#include "gui/tests/TemporaryHome.h"
#include "gui/tests/TranslatingScope.h"

#include "base/values/IntValue.h"
#include "base/values/Value.h"
#include "gui/appui/core/ControlProduct.h"
#include "gui/appui/core/ITipTextProvider.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/core/TipText.h"
#include "gui/appui/renderers/ITextAccessor.h"
#include "gui/controls/UControl.h"
#include "gui/skin/IController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quillmark::AppUI {
namespace {

// Counting and value lookup go to the UControl side, so a reference taken through either base
// lands in the one count that owned() manages.
class TipControl : public UControl, public Controls::ControlProduct
{
public:
	explicit TipControl(Binding::Value* value) : UControl(Rect(0, 0, 80, 20), u"Play", value, 0) {}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// One pointer answers both ids. It has to be cast to IProduct before it is stored, because
		// obj is untyped and the address of another base of this object would be read wrongly by
		// the caller.
		if(iid == IProduct::iid || iid == IConnect::iid)
		{
			// The reference is taken for the caller, who has to release it.
			addRef();
			*obj = static_cast<IProduct*>(this);
			return ResultOk;
		}
		return UControl::queryInterface(iid, obj);
	}
	uint32 addRef() override { return UControl::addRef(); }
	uint32 release() override { return UControl::release(); }
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return UControl::getValue(); }
};

// Only whether the text is cut short matters to the tooltip.
class TipAccessor : public ITextAccessor
{
public:
	void updateFontSize(IProduct*) override {}
	void updateText(IProduct*) override {}
	float getFontSize() override { return 10; }
	uint8 getFontSizePercent() override { return 100; }
	uint32 getAlignment() override { return 0; }
	void setAlignment(uint32) override {}
	int32 getTextWidth() override { return 0; }
	int32 fitToWidth(int32) override { return 0; }
	int32 getShownWidth() override { return 0; }
	bool isTruncated() override { return truncated; }
	int32 getLineCount() override { return 1; }
	int32 getTextHeight() override { return 0; }
	int32 getLineSpacing() override { return 0; }

	// Set by a case to bring its part into the tooltip: with the value 1, the value part's flag
	// alone gives "On", and both flags give "Play: On".
	bool truncated = false;
};

// A property bag with only tips and at most one "tip-selector" entry. The plain values stay empty,
// so whatever the tooltip shows from a bag comes from these two lists.
class TipBag : public Core::ReferenceImpl<IProperties, std::atomic<int>>
{
public:
	TipBag(std::vector<std::u16string> texts, std::string selector)
	{
		// The tips share one name hash, so only their position tells them apart: the first belongs
		// to state 0, the next to state 1.
		for(auto& text : texts)
			tips.push_back({hashPropertyName("tip"), std::move(text)});
		// An empty selector leaves no entry behind, so hasExtendedValues() is false and a lookup
		// yields an empty view.
		if(!selector.empty())
			extended.push_back({hashPropertyName("tip-selector"), std::move(selector), {}});
	}
	std::string_view findValue(const char8*) const override { return {}; }
	std::string_view findExtendedValue(const char8* name) const override
	{
		// Goes through the hash so that lookups by name and by hash cannot give different answers.
		return findExtendedValueByHash(hashPropertyName(name));
	}
	std::string_view findValueByHash(uint64) const override { return {}; }
	std::string_view findExtendedValueByHash(uint64 hash) const override
	{
		// Entries are taken by reference, because the returned view must refer to the text stored
		// in the bag and not to a copy that ends with the loop.
		for(const PropertyEntry& entry : extended)
			if(entry.nameHash == hash)
				return entry.value;
		return {};
	}
	bool hasValues() const override { return false; }
	bool hasExtendedValues() const override { return !extended.empty(); }
	const std::vector<PropertyEntry>& getValues() const override { return none; }
	const std::vector<PropertyEntry>& getExtendedValues() const override { return extended; }
	bool hasTips() const override { return !tips.empty(); }
	uint32 countTips() const override { return uint32(tips.size()); }
	std::u16string_view getTip(uint32 index) const override
	{
		// An index past the end yields a visible word instead of reading outside the vector, so a
		// wrongly computed index fails the text comparison.
		return index < tips.size() ? std::u16string_view(tips[index].text) : u"Error";
	}
	const std::vector<TipEntry>& getTips() const override { return tips; }

private:
	std::vector<TipEntry> tips;
	std::vector<PropertyEntry> extended;
	// Stays empty. getValues() returns a reference and needs an object that outlives the call.
	std::vector<PropertyEntry> none;
};

// A value that rewrites both parts and may refuse either.
class ProvidingValue : public Binding::Value, public ITipTextProvider
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// Only the provider id is answered here; the others fall through to the value. This is how
		// a control's value is recognised as a provider.
		if(iid == ITipTextProvider::iid)
		{
			addRef();
			*obj = static_cast<ITipTextProvider*>(this);
			return ResultOk;
		}
		return Binding::Value::queryInterface(iid, obj);
	}
	uint32 addRef() override { return Binding::Value::addRef(); }
	uint32 release() override { return Binding::Value::release(); }
	void toString(String& text) override { text = u"-6 dB"; }
	bool getValueTip(Binding::Value*, String& text) override
	{
		// The text is changed even when the answer is a refusal. A caller that kept the text
		// regardless would show "-6 dB!" where the case expects the untouched "-6 dB".
		text.append(u"!");
		return acceptValue;
	}
	bool getTitleTip(Binding::Value*, String& text) override
	{
		// Turns "Play" into "<Play", also ahead of a refusal, so a "<" in the result means that
		// the title was accepted.
		text.insertAt(0, u"<");
		return acceptTitle;
	}
	bool acceptTitle = true;
	bool acceptValue = true;
};

class NamedValue : public Binding::Value
{
public:
	void toString(String& text) override { text = u"Loud"; }
};

// Publishes one value by name as a controller, or as a host handing out counted references.
class TipController : public FController
{
public:
	explicit TipController(bool host) : host(host) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// Each instance denies the other kind's id, so a case can reach the value only by the
		// route it is meant to cover.
		if(host && iid == IController::iid)
			return ResultNoInterface;
		if(!host && iid == IHostController::iid)
			return ResultNoInterface;
		return FController::queryInterface(iid, obj);
	}
	// The caller borrows this pointer, unlike the one from getValueInterface().
	Binding::Value* getValue(const char8* name) override { return name == published ? value.get() : nullptr; }
	IValue2* getValueInterface(const char8* name) override
	{
		if(name != published)
			return nullptr;
		// The host route hands out a counted reference. The caller must release it, which the last
		// check of the tooltip test verifies.
		value->addRef();
		return value->asValue2();
	}
	bool host;
	std::string published = "Selector";
	IPtr<Binding::Value> value = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 2)));
};

// Builds a two-state value. The range is set first so that a state of 1 already lies within it
// when it is stored.
IPtr<Binding::Value> onOff(int32 state)
{
	IPtr<Binding::Value> value = owned(new Binding::Value);
	value->setMin(0);
	value->setMax(1);
	value->setValue(state);
	return value;
}

// One row of the table. The value comes from a function, so each case starts with a fresh one, and
// setUp runs once the control and both accessors are connected.
struct TipCase
{
	const char* label;
	std::function<IPtr<Binding::Value>()> value;
	std::function<void(TipControl&, TipAccessor& title, TipAccessor& valuePart)> setUp;
	std::u16string expected;
};

class TipTextTest : public CommandTesting::CommandFixture
{
protected:
	void SetUp() override
	{
		CommandFixture::SetUp();
		// "Play" gets a key and "Stop" none, which gives the cases both kinds of registered
		// command.
		const UKeyCode space(0, UKeyCode::kSpace, 0);
		manager.addCommand("Transport", "Play", u"Play", &space, nullptr);
		manager.addCommand("Transport", "Stop", u"Stop", nullptr, nullptr);
		// The key's text is read back from the manager, so the expected strings do not depend on
		// how the key is spelled.
		manager.getKeyText("Transport", "Play", spaceKey);
	}
	String spaceKey;
};

// Links the control to a command by name only; a pair that was never registered, such as
// "Transport" and "Rewind", can be set too.
void assign(TipControl& control, const char8* category, const char8* name)
{
	control.setString8("commandCategory", category);
	control.setString8("commandName", name);
}

void bag(TipControl& control, std::vector<std::u16string> tips, std::string selector = {})
{
	auto* properties = new TipBag(std::move(tips), std::move(selector));
	control.setProperties(properties);
	// Gives up the creator's reference, so from here on the bag lives by the reference the control
	// holds.
	properties->release();
}

TEST_F(TipTextTest, TheTooltipOfEachKindOfControl)
{
	TranslatingScope translating;
	// The key contains a real line feed while the case sets a backslash and an "n", so the
	// translation is found only if the escape is resolved before the lookup.
	translating.add(u"Line one\nLine two", u"Zeile eins\nZeile zwei");
	// Registered although no case expects it: if the text without escapes were looked up, its case
	// would show "Schlicht" instead of "Plain".
	translating.add(u"Plain", u"Schlicht");
	const std::u16string space = std::u16string(u" ") + spaceKey.text16();
	auto plain = [] { return IPtr<Binding::Value>(); };
	TipController controller(false);
	TipController host(true);
	// The two controllers hold different states, and the controls' own value is 0. With the tips
	// low, mid and high, "high" therefore proves the controller was asked, "mid" the host, and
	// "low" would mean that the selector was ignored.
	controller.value->setValue(2);
	host.value->setValue(1);

	const TipCase cases[] = {
	    {"name with the key", plain,
	     [](TipControl& c, TipAccessor& title, TipAccessor&) {
		     title.truncated = true;
		     assign(c, "Transport", "Play");
	     },
	     u"Play" + space},
	    {"command without keys", plain,
	     [](TipControl& c, TipAccessor& title, TipAccessor&) {
		     // The name shown is still the control's own "Play". The command contributes only the
		     // key part, which is " <!>" when it has no key.
		     title.truncated = true;
		     assign(c, "Transport", "Stop");
	     },
	     u"Play <!>"},
	    {"unknown command leaves the name, which is emptied", plain,
	     [](TipControl& c, TipAccessor& title, TipAccessor&) {
		     title.truncated = true;
		     assign(c, "Transport", "Rewind");
	     },
	     u""},
	    {"two tips, off", [] { return onOff(0); }, [](TipControl& c, TipAccessor&, TipAccessor&) { bag(c, {u"Mute", u"Unmute"}); },
	     u"Mute"},
	    {"two tips, on", [] { return onOff(1); }, [](TipControl& c, TipAccessor&, TipAccessor&) { bag(c, {u"Mute", u"Unmute"}); },
	     u"Unmute"},
	    {"three tips, on takes the last", [] { return onOff(1); },
	     [](TipControl& c, TipAccessor&, TipAccessor&) { bag(c, {u"A", u"B", u"C"}); }, u"C"},
	    {"one tip whatever the state", [] { return onOff(1); },
	     [](TipControl& c, TipAccessor&, TipAccessor&) { bag(c, {u"Only"}); }, u"Only"},
	    {"an empty tip keeps the own tooltip", [] { return onOff(0); },
	     [](TipControl& c, TipAccessor&, TipAccessor&) {
		     // State 0 picks the first tip, which is empty, so the control's own text is left
		     // standing.
		     c.setTooltip(u"Own");
		     bag(c, {u"", u"On"});
	     },
	     u"Own"},
	    {"key before the first line feed", plain,
	     [](TipControl& c, TipAccessor&, TipAccessor&) {
		     // The key goes behind "First" and not behind the whole text, so the second line stays
		     // as it is.
		     c.setTooltip(u"First\nSecond");
		     assign(c, "Transport", "Play");
	     },
	     u"First" + space + u"\nSecond"},
	    {"backslash-n becomes a line and is translated", plain,
	     [](TipControl& c, TipAccessor&, TipAccessor&) { c.setTooltip(u"Line one\\nLine two"); }, u"Zeile eins\nZeile zwei"},
	    {"a text without escapes is not translated", plain, [](TipControl& c, TipAccessor&, TipAccessor&) { c.setTooltip(u"Plain"); },
	     u"Plain"},
	    {"title and value", [] { return onOff(1); },
	     [](TipControl&, TipAccessor& title, TipAccessor& valuePart) {
		     // Both parts are shown and joined by ": ". The value 1 of the range 0 to 1 reads as
		     // "On".
		     title.truncated = true;
		     valuePart.truncated = true;
	     },
	     u"Play: On"},
	    {"value alone", [] { return onOff(1); }, [](TipControl&, TipAccessor&, TipAccessor& valuePart) { valuePart.truncated = true; },
	     u"On"},
	    {"provider rewrites both parts", [] { return IPtr<Binding::Value>(owned(new ProvidingValue)); },
	     [](TipControl&, TipAccessor&, TipAccessor&) {}, u"<Play: -6 dB!"},
	    {"provider refuses the title", [] {
		     // A plain pointer is kept so that the flag can be set before owned() takes over the
		     // creator's reference.
		     auto* value = new ProvidingValue;
		     value->acceptTitle = false;
		     return IPtr<Binding::Value>(owned(static_cast<Binding::Value*>(value)));
	     },
	     [](TipControl&, TipAccessor&, TipAccessor&) {}, u"-6 dB!"},
	    {"provider refuses the value, the accessor brings it back", [] {
		     auto* value = new ProvidingValue;
		     // The provider's version is dropped, but the truncated value part puts the plain text
		     // back: "-6 dB" without "!", behind the accepted title "<Play".
		     value->acceptValue = false;
		     return IPtr<Binding::Value>(owned(static_cast<Binding::Value*>(value)));
	     },
	     [](TipControl&, TipAccessor&, TipAccessor& valuePart) { valuePart.truncated = true; }, u"<Play: -6 dB"},
	    {"tip-selector through a controller", [&] {
		     IPtr<Binding::Value> value = onOff(0);
		     // The value's listener is the way from the control to the controller that publishes
		     // "Selector". The cast chooses the interface under which the listener is registered.
		     value->setListener(static_cast<IController*>(&controller), 0, false);
		     return value;
	     },
	     [](TipControl& c, TipAccessor&, TipAccessor&) { bag(c, {u"low", u"mid", u"high"}, "Selector"); }, u"high"},
	    {"tip-selector through a host controller", [&] {
		     IPtr<Binding::Value> value = onOff(0);
		     // The same route with the host interface, whose value is 1 and so picks "mid".
		     value->setListener(static_cast<IHostController*>(&host), 0, false);
		     return value;
	     },
	     [](TipControl& c, TipAccessor&, TipAccessor&) { bag(c, {u"low", u"mid", u"high"}, "Selector"); }, u"mid"},
	    {"more states than tips, not the first, takes the last", [&] {
		     IPtr<Binding::Value> value = onOff(0);
		     // The selector stands at 2 while the tips have only the indices 0 and 1. The last
		     // tip, "high", is expected rather than the bag's "Error".
		     value->setListener(static_cast<IController*>(&controller), 0, false);
		     return value;
	     },
	     [](TipControl& c, TipAccessor&, TipAccessor&) { bag(c, {u"low", u"high"}, "Selector"); }, u"high"},
	};
	for(const TipCase& test : cases)
	{
		IPtr<Binding::Value> value = test.value();
		IPtr<TipControl> control = owned(new TipControl(value.get()));
		TipAccessor title;
		TipAccessor valuePart;
		control->setTitleAccessor(&title);
		control->setValueAccessor(&valuePart);
		test.setUp(*control, title, valuePart);
		String text(u"");
		buildTipText(control.get(), text);
		EXPECT_EQ(std::u16string(text.text16()), test.expected) << test.label;
		// An empty expectation accepts either answer, since hasTipText() may report a tip whose
		// text then comes out empty.
		EXPECT_TRUE(hasTipText(control.get()) || test.expected.empty()) << test.label;
		// The accessors are declared after the control and are destroyed before it, so the control
		// must let go of them first.
		control->setTitleAccessor(nullptr);
		control->setValueAccessor(nullptr);
	}
	// The values and controls of the cases are gone by now, so only the controller's own reference
	// may remain. A missing release after getValueInterface() would leave 2.
	EXPECT_EQ(host.value->getRefCount(), 1) << "the host's reference is given back";
}

TEST_F(TipTextTest, OnlyProductsWithSomethingToShowHaveATip)
{
	IPtr<TipControl> control = owned(new TipControl(nullptr));
	TipAccessor title;
	control->setTitleAccessor(&title);
	// A title that fits is no reason for a tooltip, even with an accessor connected.
	EXPECT_FALSE(hasTipText(control.get()));
	title.truncated = true;
	EXPECT_TRUE(hasTipText(control.get()));
	// Cleared again so that the next positive answer can come only from the tip in the bag.
	title.truncated = false;
	bag(*control, {u"tip"});
	EXPECT_TRUE(hasTipText(control.get()));
	control->setTitleAccessor(nullptr);

	IPtr<ProvidingValue> providing = owned(new ProvidingValue);
	IPtr<TipControl> provided = owned(new TipControl(providing.get()));
	EXPECT_TRUE(findTipTextProvider(provided.get()));
	// No tip, tooltip or accessor is set on this control, so the provider alone accounts for the
	// answer.
	EXPECT_TRUE(hasTipText(provided.get()));

	// A view without a product has only its own tooltip and is handed back unchanged.
	IPtr<UControl> bare = owned(new UControl(Rect(0, 0, 10, 10), u"Bare", nullptr, 0));
	EXPECT_FALSE(hasTipText(bare.get()));
	bare->setTooltip(u"Own");
	EXPECT_TRUE(hasTipText(bare.get()));
	// Starts with a text so that a call that cleared or replaced it would be noticed.
	String text(u"kept");
	buildTipText(bare.get(), text);
	EXPECT_EQ(std::u16string(text.text16()), u"kept");
}

// Tests of every program run at once with one user's home: translating files the language it
// loads as the user's choice in a home of its own.
TEST(TranslatingScopeTest, LeavesTheUsersHomeAlone)
{
	// Set up before the translating scope, so that anything the scope wrote to the user's home
	// would land in this directory.
	const Testing::TemporaryHome user(std::string(System::getAppName().name).c_str());
	{
		TranslatingScope translating;
		translating.add(u"Plain", u"Schlicht");
	}
	std::vector<std::string> files;
	// Runs after the scope has ended, so files written on its way out count too. Directories are
	// tolerated; a single file fails the test and is listed by its path.
	for(const auto& entry : std::filesystem::recursive_directory_iterator(user.path()))
		if(!entry.is_directory())
			files.push_back(entry.path().string());
	EXPECT_EQ(files, std::vector<std::string>{});
}

} // namespace
} // namespace Quillmark::AppUI
