#include "gui/zones/WindowZonesSerializer.h"

#include "archive/FAttributes.h"
#include "base/String.h"

namespace Quillmark::WindowZones {

namespace WindowZonesSerializerDetail {

// Identifiers pass through the string class on the way out.
std::string storedForm(const std::string& identifier)
{
	String text;
	text.fromUTF8(identifier.c_str());
	text.toMultiByte(kCP_UTF8);
	return text.isWideString() || !text.text8() ? identifier : std::string(text.text8());
}

std::string textOf(FAttributes& attributes, const char8* name)
{
	const char8* text = attributes.getString8(name);
	return text ? std::string(text) : std::string();
}

} // namespace WindowZonesSerializerDetail

bool Serializer::write(Entity::WidgetStatus& state, FAttributes& attributes)
{
	using namespace WindowZonesSerializerDetail;
	attributes.setInt64("Version", 1);
	attributes.setString8("Window-identifier", storedForm(state.identifier).c_str());
	for(const auto& [id, container] : state.containers)
	{
		auto* containerTree = new FAttributes;
		containerTree->setString8("Container-identifier", storedForm(container->identifier).c_str());
		for(const auto& [zoneId, zone] : container->zones)
		{
			auto* zoneTree = new FAttributes;
			zoneTree->setString8("Zone-identifier", storedForm(zone->identifier).c_str());
			zoneTree->setInt64("ExistanceState", zone->exists ? 1 : 0);
			zoneTree->setFloat("DefWidth", zone->defaultWidth);
			zoneTree->setFloat("DefHeight", zone->defaultHeight);
			containerTree->addToSubList("Zones", zoneTree);
		}
		attributes.addToSubList("Containers", containerTree);
	}
	return true;
}

bool Serializer::read(Entity::WidgetStatus& state, FAttributes& attributes)
{
	using namespace WindowZonesSerializerDetail;
	int32 version = 0;
	if(!attributes.getInt32("Version", version) || version <= 0)
		return false;
	if(state.identifier.empty())
		state.identifier = textOf(attributes, "Window-identifier");
	while(IPtr<FAttributes> containerTree = owned(attributes.nextFromSubList("Containers")))
	{
		auto container = Entity::ContainerRef::adopt(new Entity::Container(textOf(*containerTree, "Container-identifier")));
		while(IPtr<FAttributes> zoneTree = owned(containerTree->nextFromSubList("Zones")))
		{
			auto zone = Entity::ZoneRef::adopt(new Entity::Zone(textOf(*zoneTree, "Zone-identifier")));
			int64 exists = 1;
			zoneTree->getInt64("ExistanceState", exists);
			zone->exists = exists == 1;
			double size = kMissingSize;
			zone->defaultWidth = zoneTree->getFloat("DefWidth", size) ? size : kMissingSize;
			size = kMissingSize;
			zone->defaultHeight = zoneTree->getFloat("DefHeight", size) ? size : kMissingSize;
			container->zones[zone->identifier] = zone;
		}
		state.containers[container->identifier] = container;
	}
	return true;
}

} // namespace Quillmark::WindowZones
