// The rows and the content area of a tab zone: where each anchor puts them, the controls a row
// is filled with (tab handles sharing the width, commands at the golden width, component
// parameters around their item), the handle that shows the selection and a press on a handle.

#include "TabZoneTestSupport.h"

#include "gui/appui/values/AuxValueProxy.h"
#include "gui/zones/ProviderRegistry.h"
#include "gui/zones/TabRequestor.h"

namespace Quillmark::ZoneTesting {
namespace {

using ZoneViews::TabContainerView;

struct AnchorCase
{
	const char* label;
	const char* anchor;
	const char* selected;
	Rect content;
	Rect row0;
	uint32 attach0;
	Rect row1; // empty: no second row view
};

// The zone is 300 x 150 without borders: its client area is the whole frame.
TEST_F(TabZoneTest, AnchorsPlaceTheContentAndTheRowsAndTheContentMovesByTheInsets)
{
	const AnchorCase cases[] = {
	    {"top, one row", "top", "fa", Rect(9, 31, 308, 159), Rect(0, 0, 300, 22), 0x700, Rect()},
	    {"top, two rows", "top", "fb1", Rect(9, 31, 308, 139), Rect(0, 0, 300, 22), 0x700, Rect(0, 130, 300, 150)},
	    {"bottom, one row", "bottom", "fa", Rect(9, 9, 308, 139), Rect(0, 130, 300, 150), 0xd00, Rect()},
	    {"bottom, two rows", "bottom", "fb1", Rect(44, 9, 308, 139), Rect(0, 130, 300, 150), 0xd00, Rect(0, 130, 300, 150)},
	};
	for(const AnchorCase& c : cases)
	{
		if(zone)
			takeOut(zone.get());
		ASSERT_NE(makeZone(makeTabModel(), c.anchor), nullptr) << c.label;
		ZoneViews::showTab(zone.get(), c.selected);
		ASSERT_NE(tabs()->getContentView(), nullptr) << c.label;
		EXPECT_EQ(tabs()->getContentView()->getFrameRect(), c.content) << c.label;
		EXPECT_EQ(tabs()->getContentView()->getAttachFlags(), 0xf00u) << c.label;
		TabContainerView* row0 = tabs()->getTabController(0)->getRowView();
		ASSERT_NE(row0, nullptr) << c.label;
		EXPECT_EQ(row0->getFrameRect(), c.row0) << c.label;
		EXPECT_EQ(row0->getAttachFlags(), c.attach0) << c.label;
		TabContainerView* row1 = tabs()->getTabController(1)->getRowView();
		EXPECT_EQ(row1 ? row1->getFrameRect() : Rect(), c.row1) << c.label;
		// The selected item's view fills the content's client area.
		ASSERT_EQ(tabs()->getContentView()->getChildCount(), 1) << c.label;
		UView* content = tabs()->getContentView();
		EXPECT_EQ(content->getChild(0)->getFrameRect(), Rect(0, 0, content->getWidth(), content->getHeight())) << c.label;
	}
}

TEST_F(TabZoneTest, NoAnchorBuildsNothing)
{
	makeZone(makeTabModel(), "sideways");
	ASSERT_NE(tabs(), nullptr);
	EXPECT_EQ(tabs()->getAnchor(), nullptr);
	EXPECT_EQ(tabs()->getContentView(), nullptr);
	EXPECT_EQ(zone->getChildCount(), 0);
}

TEST_F(TabZoneTest, RowsHoldSharingHandlesAndCommandsOfTheGoldenWidth)
{
	makeZone(makeTabModel());
	EXPECT_EQ(rowText(0), "fa fb fcmd fc");
	EXPECT_EQ(rowText(1), "") << "a has no sub-tabs";
	TabContainerView* row = tabs()->getTabController(0)->getRowView();
	ASSERT_NE(row, nullptr);
	const auto& entries = row->getEntries();
	ASSERT_EQ(entries.size(), 4u);
	const char* types[] = {"zone-tab-handle", "zone-tab-handle", "zone-push-switch", "zone-tab-handle"};
	for(size_t i = 0; i < entries.size(); i++)
	{
		auto* control = dynamic_cast<StandInZoneControl*>(entries[i].view);
		ASSERT_NE(control, nullptr) << i;
		EXPECT_EQ(control->type, types[i]) << i;
		EXPECT_EQ(entries[i].mode, i == 2 ? TabContainerView::kFixed : TabContainerView::kSharing) << i;
	}
	// 22 x 1.61803398875 - 1 = 34.6: the switch is 34 wide.
	EXPECT_EQ(entries[2].view->getFrameRect().getWidth(), 34);
	EXPECT_EQ(entries[2].view->getFrameRect().getHeight(), 22);
	EXPECT_EQ(tabs()->getItemOfView(tabs()->getTabController(0), entries[1].view), item("fb"));

	// Each tab's value is at its maximum while the tab is selected; tags differ per item.
	auto valueOf = [&](size_t i) { return static_cast<StandInZoneControl*>(entries[i].view)->UControl::getValue(); };
	ASSERT_NE(valueOf(0), nullptr);
	EXPECT_EQ(valueOf(0)->getValue(), valueOf(0)->getMax());
	EXPECT_EQ(valueOf(1)->getValue(), valueOf(1)->getMin());
	EXPECT_NE(valueOf(0)->getTag(), valueOf(1)->getTag());
	EXPECT_EQ(tabs()->getTabController(0)->getSelectedHandle(), entries[0].view);

	// A press on c's handle selects it through the deferred rebuild.
	Binding::Value* c = valueOf(3);
	c->setValue(c->getMax());
	c->commit();
	drain();
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fc");

	// A sub-tab selected: row 0 shows it by its parent's handle, row 1 by its own.
	ZoneViews::showTab(zone.get(), "fb2");
	EXPECT_EQ(rowText(1), "fb1 fb2");
	TabContainerView* row0 = tabs()->getTabController(0)->getRowView();
	TabContainerView* row1 = tabs()->getTabController(1)->getRowView();
	ASSERT_NE(row1, nullptr);
	EXPECT_EQ(tabs()->getItemOfView(tabs()->getTabController(0), tabs()->getTabController(0)->getSelectedHandle()), item("fb"));
	EXPECT_EQ(tabs()->getItemOfView(tabs()->getTabController(1), tabs()->getTabController(1)->getSelectedHandle()), item("fb2"));
	EXPECT_EQ(row0->getEntries().size(), 4u);
	EXPECT_EQ(tabs()->getTabController(5), nullptr);
	EXPECT_EQ(tabs()->indexInRow(tabs()->getTabController(1), item("fb2")), 1);
	EXPECT_EQ(tabs()->getItemAt(tabs()->getTabController(1), 2), nullptr);
}

// Parameters of a registered component, each with its three kind codes.
class RowParameters : public Core::ReferenceImpl<ZoneComponents::IParameterList>
{
public:
	struct Parameter
	{
		int32 type, side, form;
	};
	explicit RowParameters(std::vector<Parameter> list) : list(std::move(list))
	{
		for(size_t i = 0; i < this->list.size(); i++)
			values.push_back(owned(new Binding::Value));
	}
	int32 count(const ZoneComponents::IdPath&) override { return int32(list.size()); }
	int32 getType(int32 i) override { return list[size_t(i)].type; }
	int32 getSecondKind(int32 i) override { return list[size_t(i)].side; }
	int32 getThirdKind(int32 i) override { return list[size_t(i)].form; }
	std::u16string getTitle(int32) override { return u"p"; }
	std::u16string getTooltip(int32) override { return {}; }
	std::string getSymbol(int32) override { return {}; }
	FUnknown* getValue(int32 i) override { return static_cast<IDependent*>(values[size_t(i)].get()); }

	std::vector<Parameter> list;
	std::vector<IPtr<Binding::Value>> values;
};

class RowWidget : public Core::ReferenceImpl<ZoneComponents::IWidget>
{
public:
	explicit RowWidget(RowParameters* parameters) : parameters(parameters) {}
	Core::ReferencePtr<ZoneComponents::IParameterList> getParameters(const ZoneComponents::IdPath&,
	                                                                 ZoneComponents::IZoneComponentContext*) override
	{
		return parameters.get();
	}
	void addListener(ZoneComponents::IWidgetChangeListener*) override {}
	void removeListener(ZoneComponents::IWidgetChangeListener*) override {}

	Core::ReferencePtr<RowParameters> parameters;
};

TEST_F(TabZoneTest, ComponentParametersFrameTheirItemAndHiddenComponentsGetNoControl)
{
	ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(true);
	// Command menus on the left (before) and the right (after); a widget-form one in neither.
	auto parameters = Core::ReferencePtr<RowParameters>::adopt(new RowParameters({{5, 0, 1}, {5, 1, 1}, {5, 0, 0}, {0, 1, 1}}));
	auto widget = Core::ReferencePtr<RowWidget>::adopt(new RowWidget(parameters.get()));
	ASSERT_TRUE(registry->addComponent({"project", "lowerzone", "mix"}, nullptr, widget.get(), nullptr));
	ZoneComponents::ZoneComponentInfo hidden;
	hidden.componentType = 1;
	ASSERT_TRUE(registry->addComponent({"project", "lowerzone", "quiet"}, nullptr, nullptr, &hidden));

	CustomSettings::ItemPtr mix = tabItem("a", "mix");
	mix->getIDPath() = {"project", "lowerzone", "mix"};
	CustomSettings::ItemPtr quiet = tabItem("b", "quiet");
	quiet->getIDPath() = {"project", "lowerzone", "quiet"};
	makeZone(makeModel({tabItem("a", "fa"), mix, quiet}));
	EXPECT_EQ(rowText(0), "fa mix quiet");
	const auto& entries = tabs()->getTabController(0)->getRowView()->getEntries();
	std::vector<std::string> made;
	for(const TabContainerView::Entry& entry : entries)
		made.push_back(static_cast<StandInZoneControl*>(entry.view)->type);
	EXPECT_EQ(made, (std::vector<std::string>{"zone-tab-handle", "zone-option-menu", "zone-tab-handle", "zone-option-menu"}));
	ASSERT_EQ(entries.size(), 4u);
	// The menus are bound to their parameters' values; the handle to a proxy with option and status.
	EXPECT_EQ(static_cast<StandInZoneControl*>(entries[1].view)->UControl::getValue(), parameters->values[0].get());
	EXPECT_EQ(static_cast<StandInZoneControl*>(entries[3].view)->UControl::getValue(), parameters->values[1].get());
	Binding::Value* handle = static_cast<StandInZoneControl*>(entries[2].view)->UControl::getValue();
	ASSERT_NE(handle, nullptr);
	EXPECT_NE(castTo<AppUI::Values::AuxValueProxy>(handle), nullptr);
	IPtr<Binding::Value> option = AppUI::Values::findAuxValue(handle, "option");
	IPtr<Binding::Value> status = AppUI::Values::findAuxValue(handle, "status");
	ASSERT_TRUE(option && status);
	parameters->values[0]->setValue(1);
	EXPECT_EQ(option->getValue(), 1) << "the first left parameter";
	EXPECT_EQ(status->getValue(), 0);
	parameters->values[1]->setValue(1);
	EXPECT_EQ(status->getValue(), 1) << "the first right parameter";
	EXPECT_EQ(entries[1].mode, TabContainerView::kFixed);

	takeOut(zone.get());
	zone = nullptr;
	EXPECT_EQ(registry->unregisterComponent("project:lowerzone:mix"), ResultOk);
	EXPECT_EQ(registry->unregisterComponent("project:lowerzone:quiet"), ResultOk);
}

TEST_F(TabZoneTest, AWindowSizingModelSizesTheContainerToTheItemView)
{
	makeZone(makeTabModel(CustomSettings::kModelSizeWindow));
	UView* content = tabs()->getContentView();
	ASSERT_NE(content, nullptr);
	ASSERT_EQ(content->getChildCount(), 1);
	// Template a is 30 x 20: the container adds its margin of 10 and keeps its place.
	EXPECT_EQ(content->getFrameRect(), Rect(9, 31, 9 + 40, 31 + 30));
	EXPECT_EQ(content->getClientRect().getWidth(), 30);
	EXPECT_EQ(content->getChild(0)->getFrameRect().getWidth(), 30);
}

} // namespace
} // namespace Quillmark::ZoneTesting
