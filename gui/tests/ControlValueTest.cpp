// The value a control gets from its skin node: prefixes of the value name, the literal name of
// aux-value nodes, the controller's own "creator-value-name", command values and the fall-back.

#include "gui/tests/CommandTestSupport.h"
#include "gui/tests/SkinTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/values/FireCommandValue.h"
#include "gui/appui/values/InvertValueProxy.h"
#include "gui/appui/values/RadioValueProxy.h"
#include "gui/skin/GuiValues.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Quillmark::AppUI::Values {
namespace {

class ControlValueTestController : public FController
{
public:
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name);
		return found == values.end() ? nullptr : found->second.get();
	}
	std::map<std::string, IPtr<Binding::Value>> values;
};

struct ControlValueTestRelease
{
	void operator()(UIDescription* description) const { description->release(); }
};

class ControlValueTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		registerAppControl("cv-knob", [](const CreatorParams&) -> UControl* { return nullptr; },
		                   [] { return static_cast<FTagNode*>(new AppControlNode); });
		std::string error;
		skin.reset(SkinTesting::parseSkin(
		    "<skin><cv-knob name='!CvGain'/><cv-knob name='#CvMode'/><cv-knob name='creator-value-name'/>"
		    "<cv-knob name='!CvGain' data='aux'><property name='aux-value' value='CvMode'/></cv-knob>"
		    "<cv-knob name='' command='Edit|Undo' custom-data=''/><cv-knob name='' command='EditUndo' custom-data='a|7'/>"
		    "<cv-knob name='CvGain'/><gv-define name='!CvGain' scope='local' type='int' max='9'/>"
		    "<gv-define name='creator-value-name' scope='local' type='int'/></skin>",
		    &error));
		ASSERT_TRUE(skin) << error;
		controller->values["CvGain"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 127)));
		controller->values["CvMode"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 2)));
		setCommandManager(&GCommandManager::instance());
		CommandTesting::resetCommandManager();
		GCommandManager::instance().addCommand("Edit", "Undo", u"Undo");
	}
	void TearDown() override { CommandTesting::resetCommandManager(); }

	// The n-th node of the skin.
	FTagNode* node(int32 index) const { return skin->getRoot()->getChild(index); }
	IPtr<Binding::Value> valueOf(int32 index, IController* owner) const
	{
		return createControlValue(CreatorParams(node(index), owner));
	}
	// Registers the GUI values of the define nodes for the controller.
	void defineGuiValues(IController* owner) const
	{
		GuiValues::getInstance()->defineValue(node(7), owner);
		GuiValues::getInstance()->defineValue(node(8), owner);
	}

	CommandTesting::KeepInstalledCommandManager keepManager;
	UIWizard wizard;
	UIWizard::AlternateWizard current{&wizard};
	std::unique_ptr<UIDescription, ControlValueTestRelease> skin;
	IPtr<ControlValueTestController> controller = owned(new ControlValueTestController);
};

TEST_F(ControlValueTest, PrefixesLiteralNamesAndTheFallBack)
{
	EXPECT_FALSE(valueOf(0, nullptr)) << "no controller, no value";
	EXPECT_FALSE(valueOf(3, nullptr));

	IPtr<Binding::Value> inverted = valueOf(0, controller);
	ASSERT_TRUE(inverted && inverted->isTypeOf(InvertValueProxy::kClassName, true));
	EXPECT_EQ(unwrapValueProxy(inverted), controller->values["CvGain"].get());

	IPtr<Binding::Value> plain = valueOf(6, controller);
	EXPECT_EQ(plain.get(), controller->values["CvGain"].get());
	EXPECT_EQ(unwrapValueProxy(plain), plain.get());
	EXPECT_EQ(unwrapValueProxy(nullptr), nullptr);

	// A controller without "CvGain" but with a GUI value of the literal name.
	IPtr<ControlValueTestController> bare = owned(new ControlValueTestController);
	bare->values["CvMode"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 2)));
	defineGuiValues(bare);
	Binding::Value* literal = GuiValues::getInstance()->lookup("!CvGain", bare);
	ASSERT_NE(literal, nullptr);
	EXPECT_EQ(valueOf(0, bare).get(), literal) << "the fall-back keeps the prefix";
	EXPECT_FALSE(valueOf(0, owned(new ControlValueTestController).get())) << "nothing of either name";

	// An aux-value node resolves its name literally.
	IPtr<Binding::Value> aux = valueOf(3, bare);
	ASSERT_TRUE(aux && isAuxValueProxy(aux.get()));
	EXPECT_EQ(unwrapValueProxy(aux), literal);
	EXPECT_FALSE(valueOf(3, controller)) << "no inverted proxy on the aux-value path";

	// "creator-value-name" asks the controller alone: its null is final.
	defineGuiValues(controller);
	EXPECT_FALSE(valueOf(2, controller));
	controller->values["creator-value-name"] = controller->values["CvMode"];
	EXPECT_EQ(valueOf(2, controller).get(), controller->values["CvMode"].get());
}

TEST_F(ControlValueTest, RadioButtonsCommandsAndCustomData)
{
	IPtr<Binding::Value> first = valueOf(1, controller);
	IPtr<Binding::Value> second = valueOf(1, controller);
	ASSERT_TRUE(first && second);
	EXPECT_NE(first.get(), second.get());
	EXPECT_TRUE(first->isTypeOf(RadioChildProxy::kClassName, true));
	EXPECT_EQ(first->getValue(), 1) << "button 0 of a value at 0";
	EXPECT_EQ(second->getValue(), 0);
	second->performEdit(1);
	EXPECT_EQ(controller->values["CvMode"]->getValue(), 1);

	IPtr<Binding::Value> fire = valueOf(4, controller);
	ASSERT_TRUE(fire && fire->isTypeOf(FireCommandValue::kClassName, true));
	EXPECT_EQ(static_cast<FireCommandValue*>(fire.get())->getCommand(), GCommandManager::instance().findCommand("Edit", "Undo"));
	EXPECT_FALSE(valueOf(5, controller)) << "a command text without '|'";
	CommandTesting::resetCommandManager();
	EXPECT_FALSE(valueOf(4, controller)) << "a command the manager does not have";

	EXPECT_FALSE(createCustomData(CreatorParams(node(4), controller))) << "empty custom data";
	Core::ReferencePtr<Custom::Params> data = createCustomData(CreatorParams(node(5), controller));
	ASSERT_TRUE(data);
	EXPECT_EQ(data->count(), 2);
	EXPECT_EQ(data->getNumber(1), 7);
}

TEST(ControlValue, UnwrapsAChainOfProxies)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<Binding::ValueProxy> inner = owned(new Binding::ValueProxy(value));
	IPtr<Binding::ValueProxy> outer = owned(new Binding::ValueProxy(inner));
	EXPECT_EQ(unwrapValueProxy(outer), value.get());
	EXPECT_FALSE(resolveControlValue(nullptr, ""));
}

} // namespace
} // namespace Quillmark::AppUI::Values
