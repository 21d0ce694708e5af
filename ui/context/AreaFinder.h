#pragma once
// Areas are named places in a container's layout. While no view fills an area, the layout
// holds its mapping; while a view fills it, the view does. The area finder searches a view
// tree for views and areas by name.

#include "core/ComponentRegistry.h"
#include "ui/context/View.h"

#include <vector>

namespace Quillmark::UI {

struct Area
{
	Layout::Mapping* mapping = nullptr; // null: nothing was found
	View* container = nullptr; // whose layout the mapping belongs to
	View* view = nullptr; // what fills the area; null for a free area
};

using AreaList = std::vector<Area>;

// Every search walks depth first, a view before its children, children in order.
class IAreaFinder
{
public:
	static constexpr const char8* interfaceName = "UI::IAreaFinder";

	virtual ~IAreaFinder() = default;
	// The first view whose name is the text, byte for byte.
	virtual View* findView(View& root, Core::StringView name) = 0;
	// That view's area: its mapping, its parent and the view.
	virtual Area findViewArea(View& root, Core::StringView name) = 0;
	// The first view whose mapping has the area name: an occupied area.
	virtual Area findMappingArea(View& root, Core::StringView area) = 0;
	// The first layout that holds a mapping of the area name: a free area.
	virtual Area findLayoutArea(View& root, Core::StringView area) = 0;
	// A free area when there is one, else an occupied one.
	virtual Area findArea(View& root, Core::StringView area) = 0;
	// The root's free areas in its layout's order, then each child's area when it has a
	// mapping, and when recursive each child's own areas after it.
	virtual AreaList collectAreas(View& root, bool recursive) = 0;
	virtual AreaList collectAllAreas(View& root) = 0;
};

namespace AreaFinder {

class Context : public IAreaFinder
{
public:
	View* findView(View& root, Core::StringView name) override;
	Area findViewArea(View& root, Core::StringView name) override;
	Area findMappingArea(View& root, Core::StringView area) override;
	Area findLayoutArea(View& root, Core::StringView area) override;
	Area findArea(View& root, Core::StringView area) override;
	AreaList collectAreas(View& root, bool recursive) override;
	AreaList collectAllAreas(View& root) override;
};

void install(Core::IComponentRegistry& registry);

} // namespace AreaFinder

} // namespace Quillmark::UI
