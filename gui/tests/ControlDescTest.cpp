// Controls made in code: the description written out as a control node, and the control built
// from it by the type's creator through a temporary controller; the commands, the colour and
// symbol lists, the value bound, its listener, and "scroll-bar".

#include "CommandTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/views/SurfaceScrollBars.h"
#include "base/values/IntValue.h"
#include "base/values/Value.h"
#include "gui/controls/UControl.h"
#include "archive/xml/FXmlAttribute.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/values/ValueProxy.h"
#include "gui/view/UScheme.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace Quillmark::AppUI {
namespace {

// Joins the attributes as "name=value;" in list order, so the tests pin the order of writing as
// well as the texts. A node without an attribute list gives an empty string.
std::string attributesOf(const FTagNode& node)
{
	std::string text;
	const XmlAttributeList* list = node.getAttributes();
	for(int32 i = 0; list && i < list->count(); i++)
	{
		const auto* attribute = static_cast<const FXmlAttribute*>(list->at(i));
		text += std::string(attribute->name.text8()) + "=" + attribute->value.text8() + ";";
	}
	return text;
}

TEST(ControlDesc, WritesTheNodeAsASkinWould)
{
	ControlDesc placed("desc-button");
	// Given as left, top, right, bottom but written as left, top, width, height: 110 - 10 = 100
	// and 45 - 20 = 25. The node's reader turns it back into edges.
	placed.rect = Rect(10, 20, 110, 45);
	FControlNode node;
	placed.writeNode(node);
	EXPECT_EQ(attributesOf(node), "data=desc-button;rect=10,20,100,25;title-just=;value-just=right;");
	EXPECT_EQ(node.getRect(), Rect(10, 20, 110, 45)) << "read back as the same rectangle";
	EXPECT_TRUE(node.getTitle().isEmpty());

	ControlDesc full("desc-knob");
	full.id = "knob";
	// Setting two of the four entries is enough for the attribute to be written, with the others
	// as 0.00. The plain rect was left alone here and is absent from the text.
	full.unitRect[2] = 4;
	full.unitRect[3] = 1;
	// 2.125 is exact in binary and lies midway between two results of two decimals; the tie goes
	// to the even digit, giving 2.12 and not 2.13.
	full.minUnitSize[0] = 2.125;
	full.maxUnitSize[0] = 5;
	full.maxUnitSize[1] = 3;
	full.valueUnitRange[0] = -1;
	full.valueUnitRange[1] = 1;
	full.title.assign(u"G\u00e4in");
	IPtr<Binding::Value> value = owned(new Binding::Value);
	// An object cannot be put into text. The node carries the fixed name "creator-value-name"
	// instead, and a creator asks its controller for the value under that name.
	full.value = value;
	FControlNode written;
	full.writeNode(written);
	EXPECT_EQ(attributesOf(written),
	          "data=desc-knob;name=creator-value-name;unit-rect=0.00,0.00,4.00,1.00;min-unit-size=2.12,0.00;"
	          "max-unit-size=5.00,3.00;value-unit-range=-1.00,1.00;title-just=;value-just=right;id=knob;");
	EXPECT_STREQ(written.getName(), "creator-value-name");
	// The title travels beside the attributes as UTF-16, which is why it is missing from the list
	// above.
	EXPECT_EQ(std::u16string(written.getTitle().getUtf16()), u"G\u00e4in");
	double unit[4];
	ASSERT_TRUE(written.getUnitRect(unit));
	EXPECT_EQ(unit[2], 4.0);
}

TEST(ControlDesc, TheTypesCreatorBuildsTheControlBoundToTheDescribedValue)
{
	auto controlNode = [] { return static_cast<FTagNode*>(new AppControlNode); };
	// This creator ignores the value, so the binding checked below has to be made by
	// createControlFromDesc() after the creator returns.
	registerAppControl("desc-control", [](const CreatorParams& params) -> UControl* {
		return new UControl(params.getRect(), nullptr, nullptr, 0);
	}, controlNode);
	registerAppView("desc-view", [](const CreatorParams& params) -> UView* {
		return new UView(params.getRect(), nullptr);
	}, controlNode);
	// A type with a node but no creator. It can be written as a node, yet nothing can be built
	// from it, so the loop below expects null.
	registerAppNode("desc-node-only", controlNode);

	IPtr<Binding::Value> value = owned(new Binding::Value);
	ControlDesc desc("desc-control");
	desc.rect = Rect(1, 2, 31, 22);
	desc.value = value;
	IPtr<UView> made = owned(createControlFromDesc(desc));
	auto* control = castTo<UControl>(made.get());
	ASSERT_NE(control, nullptr);
	EXPECT_EQ(control->getFrameRect(), Rect(1, 2, 31, 22));
	EXPECT_EQ(control->getValue(), value.get());
	// The control comes back without a parent; placing it and holding its reference are left to
	// the caller.
	EXPECT_EQ(made->getParent(), nullptr);

	desc.typeName = "desc-view";
	IPtr<UView> view = owned(createControlFromDesc(desc));
	ASSERT_TRUE(view) << "a type still registered as a view";
	EXPECT_EQ(view->getFrameRect(), Rect(1, 2, 31, 22));

	for(const char* type : {"desc-node-only", "desc-unknown", ""})
	{
		desc.typeName = type;
		EXPECT_EQ(createControlFromDesc(desc), nullptr) << type;
	}
}

} // namespace

TEST(ControlDesc, WritesEveryMemberInTheReadersForms)
{
	UScheme scheme;
	// "desc.accent" is looked up in the current scheme, so this must be in force before the
	// colours are set. Declared after the scheme, it ends before the scheme goes.
	UScheme::ScopedCurrent current(&scheme);
	scheme.setNamedColor("desc.accent", GTK::Color(0xFF102030u));

	ControlDesc button("dialog-button");
	button.rect = Rect(0, 0, 80, 25);
	FControlNode plain;
	button.writeNode(plain);
	EXPECT_EQ(attributesOf(plain), "data=dialog-button;rect=0,0,80,25;title-just=;value-just=right;");

	ControlDesc desc("desc-full");
	desc.rect = Rect(0, 0, 10, 10);
	desc.addSymbols("play|stop");
	// Calls are joined with a bar and empty pieces are kept: "play|stop" and "|record" give
	// "play|stop||record". Custom data differs, as its empty piece is dropped and "a", "", -7
	// become "a|-7".
	desc.addSymbols("|record");
	// An unknown name becomes 0 and keeps its place, so later colours do not move up. When
	// written, opaque red turns into its name, 0 into #00000000, and the opaque accent loses its
	// alpha.
	desc.setGadgetColors("#FF0000|no-such-colour|desc.accent");
	// Held with alpha first and written with alpha last: 0x80FF0000 becomes #FF000080.
	desc.symbolColors = {0x80FF0000u};
	desc.posture = kPostureRow | kPostureLeft;
	desc.autoSize = 0xC0000;
	// There is no name for position 11, so the attribute is written with an empty value.
	desc.toastPosition = 11;
	desc.toastUnitSize[0] = 2;
	desc.resizable = 5;
	desc.titleJustification = 0;
	desc.valueJustification = 0x12;
	desc.extent = 42;
	desc.appendCustomData("a");
	desc.appendCustomData("");
	desc.appendCustomDataNumber(-7);
	desc.appendCustomDraw(nullptr);
	desc.units = "dB";
	desc.addProperty("style", "flat");
	// A property without a name is dropped, which leaves the single child node counted below.
	desc.addProperty(nullptr, "lost");
	desc.tooltip.assign(u"Tip");
	EXPECT_EQ(desc.gadgetColors, (std::vector<uint32>{0xFFFF0000u, 0u, 0xFF102030u}));
	FControlNode node;
	desc.writeNode(node);
	EXPECT_EQ(attributesOf(node),
	          "data=desc-full;rect=0,0,10,10;symbol=play|stop||record;symbol-color=#FF000080;"
	          "gadget-color=red|#00000000|#102030;posture=row|left;auto-size=horizontal|vertical;"
	          "toast-position=;resizable=horizontal|both;title-just=center;value-just=right|top;extent=none;"
	          "custom-data=a|-7;units=dB;")
	    << "toast-unit-size only with a second part above 0";
	EXPECT_EQ(parsePosture(node.findAttribute("posture")), desc.posture) << "reads back as the same flags";
	ASSERT_EQ(node.countChildren(), 1);
	EXPECT_STREQ(node.getChild(0)->getName(), "style");
	EXPECT_STREQ(node.getChild(0)->getData(), "flat");
	EXPECT_STREQ(node.getTip().getText8(), "Tip");
}

TEST(ControlDesc, UnitNumbersIgnoreADecimalCommaLocale)
{
	// Copied into a string, because the buffer behind the returned pointer may be overwritten by
	// the next setlocale() call.
	const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
	if(!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
		GTEST_SKIP() << "no decimal-comma locale on this machine";
	ControlDesc desc("desc-units");
	desc.unitRect[2] = 4;
	// The nearest double to 1.005 lies slightly below it, so two decimals give 1.00.
	desc.unitRect[3] = 1.005;
	desc.toastUnitSize[1] = 0.5;
	FControlNode node;
	desc.writeNode(node);
	// The locale belongs to the whole process, so it is put back right after the writing and
	// before anything else can depend on it.
	std::setlocale(LC_NUMERIC, saved.c_str());
	EXPECT_STREQ(node.findAttribute("unit-rect"), "0.00,0.00,4.00,1.00");
	EXPECT_STREQ(node.findAttribute("toast-unit-size"), "0.00,0.50");
}

class ControlDescCommands : public CommandTesting::CommandFixture
{
};

TEST_F(ControlDescCommands, TheDescriptionHoldsItsCommandsUntilItGoes)
{
	manager.addCommand("Edit", "Copy", u"Copy");
	manager.addCommand("Edit", "Paste", u"Paste");
	ControlDesc desc("desc-command");
	// Three pieces do not form a category and a name, so no command is set.
	desc.setCommand("Edit|Copy|More");
	EXPECT_FALSE(desc.command) << "not exactly two pieces";
	desc.setCommand("Edit|Copy");
	desc.setAuxCommand("Edit", "Paste");
	ASSERT_TRUE(desc.command);
	// The copy has to hold the commands on its own account; the loop writes both descriptions
	// after the manager has let go.
	const ControlDesc copy = desc;
	// Gone from the manager before the build: the descriptions keep them (the sanitizer watches).
	manager.removeCommand("Edit", "Copy");
	manager.removeCommand("Edit", "Paste");
	// The cast gives both entries one type, const ControlDesc*; a braced list of two different
	// pointer types would not compile in a range loop.
	for(const ControlDesc* written : {static_cast<const ControlDesc*>(&desc), &copy})
	{
		FControlNode node;
		written->writeNode(node);
		EXPECT_STREQ(node.findAttribute("command"), "Edit|Copy");
		EXPECT_STREQ(node.findAttribute("aux-command"), "Edit|Paste");
	}
	// A command the manager does not know clears the one set before, rather than leaving
	// "Edit|Copy" in force.
	desc.setCommand("Edit", "Gone");
	EXPECT_FALSE(desc.command);
}

namespace {

// Publishes one value and one sub-controller, and counts its references.
class DescController final : public FObject, public UDelegatingController
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// Answers the controller interface here and leaves the other interfaces to FObject.
		SW_QUERY_INTERFACE(iid, obj, IController)
		return FObject::queryInterface(iid, obj);
	}
	// Both bases declare the reference calls; sending them to FObject keeps one count for the
	// object, whichever interface it is held by.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	Binding::Value* getValue(const char8* name) override
	{
		return std::string(name) == "volume" ? volume.get() : nullptr;
	}

	IPtr<Binding::IntValue> volume = owned(new Binding::IntValue(0, 10));
};

// Holds the controller beyond the build. The test clears it after each use, so that no controller
// from an earlier round is mistaken for the new one.
IPtr<IController> gKeptController;

// Binds the way a creator for a skin does, by asking the controller for the node's value name.
// Without a controller the control stays unbound.
UControl* bindingCreator(const CreatorParams& params)
{
	auto* control = new UControl(params.getRect(), nullptr, nullptr, 0);
	if(IController* controller = params.getController())
		control->setValue(controller->getValue(params.getValueName()));
	return control;
}

} // namespace

TEST(ControlDesc, TheTemporaryControllerBindsTheValueAndMayBeKept)
{
	registerAppControl("desc-binding", &bindingCreator, [] { return static_cast<FTagNode*>(new AppControlNode); });
	registerAppControl("desc-keeper", [](const CreatorParams& params) -> UControl* {
		gKeptController = params.getController();
		return bindingCreator(params);
	}, [] { return static_cast<FTagNode*>(new AppControlNode); });

	IPtr<DescController> owner = owned(new DescController);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	ControlDesc desc("desc-binding");
	desc.rect = Rect(0, 0, 20, 20);
	desc.value = value;
	desc.controller = static_cast<IController*>(owner.get());
	desc.tag = 17;
	desc.attachFlags = 0x300;
	{
		IPtr<UView> made = owned(createControlFromDesc(desc));
		auto* control = castTo<UControl>(made.get());
		ASSERT_NE(control, nullptr);
		EXPECT_EQ(control->getValue(), value.get()) << "through \"creator-value-name\"";
		EXPECT_EQ(value->getListener(), desc.controller) << "the description's controller listens";
		EXPECT_EQ(value->getTag(), 17);
		// Masked, because the view may carry other attach flags besides the two asked for.
		EXPECT_EQ(made->getAttachFlags() & 0x300u, 0x300u);
	}

	// A control already bound to a proxy of the value keeps the proxy.
	IPtr<Binding::ValueProxy> proxy = owned(new Binding::ValueProxy(value));
	// The lambda refers to the local proxy, so the type has to be unregistered before this test
	// returns.
	registerAppControl("desc-proxy", [&proxy](const CreatorParams& params) -> UControl* {
		auto* control = new UControl(params.getRect(), nullptr, nullptr, 0);
		control->setValue(proxy);
		return control;
	}, [] { return static_cast<FTagNode*>(new AppControlNode); });
	desc.typeName = "desc-proxy";
	IPtr<UView> proxied = owned(createControlFromDesc(desc));
	// The proxy itself is expected, although the description still names the plain value: binding
	// afterwards must not replace a proxy that already leads to it.
	EXPECT_EQ(castTo<UControl>(proxied.get())->getValue(), proxy.get());
	unregisterAppNode("desc-proxy");

	// A creator that keeps the controller uses it after the build (the sanitizer watches).
	desc.typeName = "desc-keeper";
	// With no controller in the description, the temporary one has nobody to pass questions to and
	// can answer for the described value alone.
	desc.controller = nullptr;
	IPtr<UView> kept = owned(createControlFromDesc(desc));
	ASSERT_TRUE(gKeptController);
	// The build is over, so the kept reference is what holds the temporary controller; it must not
	// rely on anything that ended with the build.
	EXPECT_EQ(gKeptController->getValue("creator-value-name"), value.get());
	EXPECT_EQ(gKeptController->getObject("creator-controller"), nullptr) << "no delegate";
	gKeptController = nullptr;

	desc.controller = static_cast<IController*>(owner.get());
	kept = owned(createControlFromDesc(desc));
	ASSERT_TRUE(gKeptController);
	EXPECT_EQ(gKeptController->getValue("volume"), owner->volume.get()) << "the delegate's own answer";
	// The object reaches FUnknown through two bases with different addresses, so the cast names
	// the way through IController to match the pointer handed back.
	EXPECT_EQ(gKeptController->getObject("creator-controller"), static_cast<FUnknown*>(static_cast<IController*>(owner.get())));
	gKeptController = nullptr;
}

TEST(ControlDesc, AScrollBarIsMadeWithoutTheRegistry)
{
	// Static, so that the lambda can count without capturing. Staying at 0 proves that the
	// registered creator was passed over.
	static int32 asked = 0;
	registerAppControl("scroll-bar", [](const CreatorParams& params) -> UControl* {
		++asked;
		return new UControl(params.getRect(), nullptr, nullptr, 0);
	}, [] { return static_cast<FTagNode*>(new AppControlNode); });
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	ControlDesc desc("scroll-bar");
	desc.rect = Rect(0, 0, 12, 100);
	desc.value = value;
	IPtr<UView> bar = owned(createControlFromDesc(desc));
	auto* simple = castTo<SimpleSurfaceScrollBar>(bar.get());
	ASSERT_NE(simple, nullptr);
	EXPECT_EQ(simple->getValue(), value.get());
	// The rectangle is 12 wide and 100 high, and the longer side gives the direction.
	EXPECT_TRUE(simple->isVertical());
	EXPECT_EQ(asked, 0);
	// Takes the counting creator out again, so later users of the registry do not meet it under
	// this common name.
	unregisterAppNode("scroll-bar");
}

} // namespace Quillmark::AppUI
