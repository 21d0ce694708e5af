// Controls made in code: the description written out as a control node, and the control built
// from it by the type's creator.

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/ControlDesc.h"
#include "base/values/Value.h"
#include "gui/controls/UControl.h"
#include "archive/xml/FXmlAttribute.h"
#include "gui/skin/FViewNode.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillmark::AppUI {
namespace {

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
	placed.rect = Rect(10, 20, 110, 45);
	FControlNode node;
	placed.writeNode(node);
	EXPECT_EQ(attributesOf(node), "data=desc-button;rect=10,20,100,25;title-just=;value-just=right;");
	EXPECT_EQ(node.getRect(), Rect(10, 20, 110, 45)) << "read back as the same rectangle";
	EXPECT_TRUE(node.getTitle().isEmpty());

	ControlDesc full("desc-knob");
	full.id = "knob";
	full.unitRect[2] = 4;
	full.unitRect[3] = 1;
	full.minUnitSize[0] = 2.125;
	full.maxUnitSize[0] = 5;
	full.maxUnitSize[1] = 3;
	full.valueUnitRange[0] = -1;
	full.valueUnitRange[1] = 1;
	full.title.assign(u"G\u00e4in");
	IPtr<Binding::Value> value = owned(new Binding::Value);
	full.value = value;
	FControlNode written;
	full.writeNode(written);
	EXPECT_EQ(attributesOf(written),
	          "data=desc-knob;name=creator-value-name;unit-rect=0.00,0.00,4.00,1.00;min-unit-size=2.12,0.00;"
	          "max-unit-size=5.00,3.00;value-unit-range=-1.00,1.00;title-just=;value-just=right;id=knob;");
	EXPECT_STREQ(written.getName(), "creator-value-name");
	EXPECT_EQ(std::u16string(written.getTitle().getUtf16()), u"G\u00e4in");
	double unit[4];
	ASSERT_TRUE(written.getUnitRect(unit));
	EXPECT_EQ(unit[2], 4.0);
}

TEST(ControlDesc, TheTypesCreatorBuildsTheControlBoundToTheDescribedValue)
{
	auto controlNode = [] { return static_cast<FTagNode*>(new AppControlNode); };
	registerAppControl("desc-control", [](const CreatorParams& params) -> UControl* {
		return new UControl(params.getRect(), nullptr, nullptr, 0);
	}, controlNode);
	registerAppView("desc-view", [](const CreatorParams& params) -> UView* {
		return new UView(params.getRect(), nullptr);
	}, controlNode);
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
} // namespace Quillmark::AppUI
