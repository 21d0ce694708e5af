#pragma once
// What the tab zone tests share: stand-in zone controls that answer their type name, a model of
// tabs, sub-tabs and a command, and a zone made over it in the test window.

#include "CustomSettingsControllerSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/IProduct.h"
#include "gui/controls/UControl.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/values/StringListValue.h"
#include "gui/zones/TabAnchorBase.h"
#include "gui/zones/TabContainerView.h"
#include "gui/zones/TabZoneController.h"
#include "gui/zones/TabZoneView.h"
#include "ui/context/View.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::ZoneTesting {

// A control of one of the zone types that answers its type name as AppUI controls do.
class StandInZoneControl : public UControl, public AppUI::IConnect
{
public:
	StandInZoneControl(const AppUI::CreatorParams& params) : UControl(params.getRect(), nullptr, nullptr, 0), type(params.getTypeName())
	{
		if(IController* controller = params.getController())
			setValue(controller->getValue(params.getValueName()));
	}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, AppUI::IConnect)
		return UControl::queryInterface(iid, obj);
	}
	uint32 addRef() override { return UControl::addRef(); }
	uint32 release() override { return UControl::release(); }

	UView* getView() override { return this; }
	UViewCore* getViewCore() override { return getCore(); }
	const char8* getTypeName() override { return type.c_str(); }
	Binding::Value* getValue() override { return UControl::getValue(); }
	AppUI::Controls::Behaviors::IBehavior* getBehavior() override { return nullptr; }
	AppUI::IProperties* getProperties() override { return nullptr; }
	AppUI::Controls::IParams* getCustomParams() override { return nullptr; }
	Rect getRect() override { return getFrameRect(); }
	Point getSize() override { return getFrameSize(); }
	void getPartRect(uint8, Rect& rect) override { rect = Rect(); }

	std::string type;
};

// An owner that is also the zones' component context.
class ZoneOwner : public CustomSettings::Testing::Owner, public ZoneComponents::IZoneComponentContext
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(obj)
			SW_QUERY_INTERFACE(iid, obj, ZoneComponents::IZoneComponentContext)
		return Owner::queryInterface(iid, obj);
	}
	uint32 addRef() override { return Owner::addRef(); }
	uint32 release() override { return Owner::release(); }
};

inline void registerStandInZoneControls()
{
	for(const char* type : {"zone-tab-handle", "zone-push-switch", "zone-option-menu"})
		AppUI::registerAppControl(type, [](const AppUI::CreatorParams& params) -> UControl* {
			return new StandInZoneControl(params);
		}, [] { return static_cast<FTagNode*>(new AppUI::AppControlNode); });
}

// Takes the view out of its parent, which hands its reference back with the removal.
inline void takeOut(UView* view)
{
	UView* parent = view ? view->getParent() : nullptr;
	if(parent && parent->removeView(view))
		view->release();
}

inline CustomSettings::ItemPtr tabItem(const char* name, const char* focusId, int32 type = CustomSettings::kItemTemplate,
                                       std::vector<CustomSettings::ItemPtr> children = {})
{
	CustomSettings::ItemDesc desc;
	desc.name = name;
	desc.focusID = focusId;
	desc.type = type;
	desc.title = std::u16string(focusId, focusId + std::char_traits<char>::length(focusId));
	CustomSettings::ItemPtr item = CustomSettings::ItemImpl::make(desc);
	for(const CustomSettings::ItemPtr& child : children)
		item->addChild(child.get());
	return item;
}

// A "tabzoneview" node with a rectangle and the given properties.
inline std::unique_ptr<FUniversalNode> tabZoneNode(const Rect& rect,
                                                    const std::vector<std::pair<const char*, const char*>>& properties)
{
	auto node = std::make_unique<FUniversalNode>();
	XmlAttributeList list;
	XmlAttributeList::setRect(list, "rect", rect);
	node->readAttributes(list);
	for(const auto& [name, text] : properties)
	{
		auto* property = new FPropertyNode;
		property->setName(name);
		property->setData(text);
		node->addChild(property);
	}
	return node;
}

class TabZoneTest : public CustomSettings::Testing::ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		owner = owned(new ZoneOwner);
		registerStandInZoneControls();
	}
	void TearDown() override
	{
		takeOut(zone.get());
		zone = nullptr;
		ControllerTest::TearDown();
	}
	// Tabs a, b (with sub-tabs b1 and b2) and c, and a command between b and c.
	CustomSettings::ModelImplPtr makeTabModel(uint16 style = 0)
	{
		return makeModel({tabItem("a", "fa"),
		                  tabItem("b", "fb", CustomSettings::kItemTemplate, {tabItem("a", "fb1"), tabItem("c", "fb2")}),
		                  tabItem("cmd", "fcmd", CustomSettings::kItemControl | CustomSettings::kItemFireCommand),
		                  tabItem("c", "fc")},
		                 style);
	}
	// A zone of 300 x 150 at (10, 10) in the window, made by the skin creator.
	ZoneViews::TabZoneView* makeZone(const CustomSettings::ModelImplPtr& model, const char* anchor = "top",
	                                  std::initializer_list<std::pair<const char*, const char*>> more = {})
	{
		// The cache keeps the first model of a name for the process: each zone's is its own.
		static int32 count = 0;
		model->name = "Tabs" + std::to_string(++count);
		CustomSettings::ModelCache::instance().add(model.get());
		std::vector<std::pair<const char*, const char*>> properties{{"settings", model->name.c_str()}, {"anchor", anchor}};
		properties.insert(properties.end(), more.begin(), more.end());
		auto node = tabZoneNode(Rect(10, 10, 310, 160), properties);
		zone = owned(static_cast<ZoneViews::TabZoneView*>(
		    ZoneViews::TabZoneView::create(AppUI::CreatorParams(node.get(), owner.get()))));
		if(zone)
			window->addView(IPtr<UView>(zone));
		drain();
		return zone.get();
	}
	ZoneViews::TabZoneController* tabs() const { return zone ? zone->getTabController() : nullptr; }
	// The focus ids of a row's items.
	std::string rowText(int32 index) const
	{
		CustomSettings::ItemNode* row = tabs()->getLevels().getRow(index);
		std::string text;
		for(const CustomSettings::ItemPtr& item : row ? row->items : CustomSettings::ItemList())
			text += (text.empty() ? "" : " ") + item->getFocusID();
		return text;
	}
	// The content container's identifier: a new one at every rebuild (addresses come again).
	uint64 contentId() const
	{
		UView* content = tabs() ? tabs()->getContentView() : nullptr;
		return content && content->getUIView() ? content->getUIView()->id : 0;
	}
	CustomSettings::Item* item(const char* focusId) const { return tabs()->findItemByFocusId(focusId); }

	IPtr<ZoneViews::TabZoneView> zone;
};

} // namespace Quillmark::ZoneTesting
