#include "gui/zones/TabAnchorBase.h"

#include "gui/appui/core/ControlDesc.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/zones/ProviderRegistry.h"
#include "gui/zones/RodaridContainerView.h"
#include "gui/zones/TabContainerView.h"
#include "gui/zones/TabZoneController.h"
#include "gui/zones/TabZoneView.h"

#include <cmath>
#include <cstring>
#include <string>

namespace Quillmark::ZoneViews {

using CustomSettings::Item;

namespace tabanchor_detail {

constexpr double kGoldenRatio = 1.61803398875;
constexpr int32 kAnyType = 6;
constexpr int32 kAnySecondKind = 4;
constexpr int32 kAnyThirdKind = 2;
constexpr uint32 kAttachTopRow = 0x700;
constexpr uint32 kAttachBottomRow = 0xd00;
constexpr uint32 kTabHandleOptions = 0x40000;

bool matches(int32 wanted, int32 actual, int32 wildcard)
{
	return wanted == wildcard || wanted == actual;
}

int32 typeBits(int32 type)
{
	static constexpr int32 bits[] = {CustomSettings::kItemPush, CustomSettings::kItemOn, CustomSettings::kItemOff,
	                                 CustomSettings::kItemOnOff, CustomSettings::kItemMenu, CustomSettings::kItemCommandMenu};
	return type >= 0 && type < 6 ? bits[type] : 0;
}

int32 secondKindBits(int32 kind)
{
	static constexpr int32 bits[] = {CustomSettings::kItemLeft, CustomSettings::kItemRight, CustomSettings::kItemTop,
	                                 CustomSettings::kItemBottom};
	return kind >= 0 && kind < 4 ? bits[kind] : 0;
}

int32 thirdKindBits(int32 kind)
{
	return kind == 0 ? CustomSettings::kItemWidget : kind == 1 ? CustomSettings::kItemControl : 0;
}

// The custom-settings item that stands for parameter i of the list.
CustomSettings::ItemPtr makeParameterItem(ZoneComponents::IParameterList& list, int32 i, const Item& zoneItem)
{
	CustomSettings::ItemDesc desc;
	desc.id = std::to_string(i);
	desc.title = list.getTitle(i);
	desc.tooltip = list.getTooltip(i);
	desc.symbol = list.getSymbol(i);
	desc.idPath = zoneItem.getIDPath();
	desc.type = CustomSettings::kItemProvided | typeBits(list.getType(i)) | secondKindBits(list.getSecondKind(i)) |
	            thirdKindBits(list.getThirdKind(i));
	return CustomSettings::ItemImpl::make(desc);
}

// The parameter items whose kinds pass the filter, in list order.
std::vector<CustomSettings::ItemPtr> parameterItems(ZoneComponents::IParameterList& list, const Item& zoneItem,
                                                    int32 type, int32 second, int32 third)
{
	std::vector<CustomSettings::ItemPtr> items;
	const int32 count = std::max(0, list.count(zoneItem.getIDPath()));
	for(int32 i = 0; i < count; i++)
		if(matches(type, list.getType(i), kAnyType) && matches(second, list.getSecondKind(i), kAnySecondKind) &&
		   matches(third, list.getThirdKind(i), kAnyThirdKind))
			items.push_back(makeParameterItem(list, i, zoneItem));
	return items;
}

ZoneComponents::PathEntry* registryEntry(const Item& item)
{
	ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(false);
	return registry && !item.getIDPath().empty() ? registry->findEntry(item.getIDPath()) : nullptr;
}

Core::ReferencePtr<ZoneComponents::IParameterList> parametersOf(TabController& tab, const Item& item)
{
	ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(false);
	TabZoneController* owner = tab.getOwner();
	if(!registry || !owner || !registryEntry(item))
		return {};
	IPtr<ZoneComponents::IZoneComponentContext> context = owner->getZoneContext();
	return registry->getParameters(item.getIDPath(), context.get());
}

Binding::Value* itemValue(TabController& tab, const Item& item)
{
	CmObject* found = tab.getOwner() ? tab.getOwner()->findItemValue(&item) : nullptr;
	return found ? castTo<Binding::Value>(found) : nullptr;
}

void addControl(TabController& tab, TabContainerView& row, UView* control, Item& item, uint8 mode)
{
	if(!control)
		return;
	tab.noteShownItem(control, &item);
	row.addItem(control, mode);
}

void addParameterControls(TabController& tab, TabContainerView& row, const std::vector<CustomSettings::ItemPtr>& items)
{
	for(const CustomSettings::ItemPtr& item : items)
		TabAnchorBase::makeItemControl(tab, *item, row);
}

} // namespace tabanchor_detail

using namespace tabanchor_detail;

Core::ReferencePtr<TabAnchorBase> TabAnchorBase::fromText(const char8* text)
{
	if(text && std::strcmp(text, "top") == 0)
		return Core::ReferencePtr<TabAnchorBase>::adopt(new TabAnchorTop);
	if(text && std::strcmp(text, "bottom") == 0)
		return Core::ReferencePtr<TabAnchorBase>::adopt(new TabAnchorBottom);
	return {};
}

Rect TabAnchorBase::zoneRect(const TabZoneController& zone)
{
	TabZoneView* view = zone.getZoneView();
	return view ? view->getClientBounds() : Rect();
}

bool TabAnchorBase::secondRowHasItems(const TabZoneController& zone)
{
	CustomSettings::ItemNode* row = zone.getLevels().getRow(1);
	return row && !row->items.empty();
}

UView* TabAnchorBase::makeContainer(TabZoneController& zone, Rect rect)
{
	TabZoneView* view = zone.getZoneView();
	if(!view)
		return nullptr;
	const int32 dx = view->getHorizontalInset();
	const int32 dy = view->getVerticalInset();
	rect = Rect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
	const CustomSettings::ModelImpl* model = zone.getModelImpl();
	auto* container = new RodaridContainerView(rect, model && model->isWindowSizing());
	container->setAttachFlags(kAttachAll);
	return container;
}

UView* TabAnchorBase::makeRowView(TabController& tab, const Rect& rect)
{
	auto* row = new TabContainerView(rect);
	fillRow(tab, *row);
	return row;
}

void TabAnchorBase::fillRow(TabController& tab, TabContainerView& row)
{
	TabZoneController* owner = tab.getOwner();
	CustomSettings::ItemNodePtr items(owner ? owner->getRowItems(&tab) : nullptr);
	if(!items)
		return;
	for(const CustomSettings::ItemPtr& item : items->items)
	{
		ZoneComponents::PathEntry* entry = registryEntry(*item);
		if(entry && entry->componentType == 1)
			continue;
		Core::ReferencePtr<ZoneComponents::IParameterList> list = parametersOf(tab, *item);
		if(list)
			addParameterControls(tab, row, parameterItems(*list, *item, kAnyType, 0, 1));
		makeItemControl(tab, *item, row);
		if(list)
			addParameterControls(tab, row, parameterItems(*list, *item, kAnyType, 1, 1));
	}
}

void TabAnchorBase::makeItemControl(TabController& tab, Item& item, TabContainerView& row)
{
	TabZoneController* owner = tab.getOwner();
	if(!owner)
		return;
	if(item.isTemplate())
	{
		IPtr<Binding::Value> value(owner->getItemValue(&tab, &item));
		if(!value)
			return;
		if(Core::ReferencePtr<ZoneComponents::IParameterList> list = parametersOf(tab, item))
		{
			std::vector<CustomSettings::ItemPtr> options = parameterItems(*list, item, kAnyType, 0, kAnyThirdKind);
			std::vector<CustomSettings::ItemPtr> states = parameterItems(*list, item, kAnyType, 1, kAnyThirdKind);
			Binding::Value* option = options.empty() ? nullptr : itemValue(tab, *options.front());
			Binding::Value* status = states.empty() ? nullptr : itemValue(tab, *states.front());
			if(option || status)
				if(IPtr<AppUI::Values::AuxValueProxy> proxy = AppUI::Values::createAuxValueProxy(
				       AppUI::Values::AuxValueSpec(value.get(), "handle"), AppUI::Values::AuxValueSpec(option, "option"),
				       AppUI::Values::AuxValueSpec(status, "status")))
					value = IPtr<Binding::Value>(proxy.get());
		}
		AppUI::ControlDesc desc("zone-tab-handle");
		desc.rect = row.getClientBounds();
		desc.value = value.get();
		desc.autoSize = kTabHandleOptions;
		desc.title = item.getTitle().c_str();
		desc.tooltip = item.getTooltip().c_str();
		addControl(tab, row, AppUI::createControlFromDesc(desc), item, TabContainerView::kSharing);
		return;
	}
	if(!item.isControl())
		return;
	const int32 h = row.getHeight();
	const int32 w = static_cast<int32>(std::trunc(h * kGoldenRatio - 1));
	const int32 kind = item.getControlKind();
	const char8* type = kind == CustomSettings::kItemFireCommand   ? "zone-push-switch"
	                    : kind == CustomSettings::kItemCommandMenu ? "zone-option-menu"
	                                                               : nullptr;
	if(!type)
		return;
	AppUI::ControlDesc desc(type);
	desc.rect = Rect(0, 0, w, h);
	desc.tooltip = item.getTooltip().c_str();
	if(!item.getCommand().empty())
		desc.setCommand(item.getCommand().c_str());
	if(!item.getSymbol().empty())
		desc.addSymbols(item.getSymbol().c_str());
	if(kind == CustomSettings::kItemFireCommand)
		desc.addProperty("state", "0");
	else
		desc.value = itemValue(tab, item);
	addControl(tab, row, AppUI::createControlFromDesc(desc), item, TabContainerView::kFixed);
}

// ---- top ----

UView* TabAnchorTop::createRodaridContainer(TabZoneController& zone)
{
	Rect rect = zoneRect(zone);
	rect.top += kFirstRowHeight;
	rect.right -= 1;
	if(secondRowHasItems(zone))
		rect.bottom -= kRowHeight;
	return makeContainer(zone, rect);
}

UView* TabAnchorTop::createRowView(TabController& tab)
{
	TabZoneController* owner = tab.getOwner();
	if(!owner)
		return nullptr;
	Rect rect = zoneRect(*owner);
	uint32 attach = 0;
	switch(owner->indexOfTabController(&tab))
	{
	case 0:
		rect.bottom = rect.top + kFirstRowHeight;
		attach = kAttachTopRow;
		break;
	case 1:
		rect.top = rect.bottom - kRowHeight;
		attach = kAttachBottomRow;
		break;
	default:
		break;
	}
	UView* row = makeRowView(tab, rect);
	row->setAttachFlags(attach);
	return row;
}

// ---- bottom ----

UView* TabAnchorBottom::createRodaridContainer(TabZoneController& zone)
{
	Rect rect = zoneRect(zone);
	rect.bottom -= kRowHeight;
	rect.right -= 1;
	if(secondRowHasItems(zone))
		if(TabZoneView* view = zone.getZoneView())
			rect.left = rect.left - view->getHorizontalInset() + kBottomRowIndent;
	return makeContainer(zone, rect);
}

UView* TabAnchorBottom::createRowView(TabController& tab)
{
	TabZoneController* owner = tab.getOwner();
	if(!owner)
		return nullptr;
	Rect rect = zoneRect(*owner);
	rect.top = rect.bottom - kRowHeight;
	UView* row = makeRowView(tab, rect);
	row->setAttachFlags(kAttachBottomRow);
	return row;
}

} // namespace Quillmark::ZoneViews
