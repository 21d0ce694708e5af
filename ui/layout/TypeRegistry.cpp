#include "ui/layout/TypeRegistry.h"

#include "core/Geometry.h"
#include "ui/layout/LayoutTypeRegistration.h"

namespace Quillmark::UI::Layout {

TypeRegistry::TypeRegistry()
{
	// The layout records are made of geometry values: those come first.
	Geometry::registerTypes();
	registerLayoutTypes();
}

TypeRegistry& TypeRegistry::instance()
{
	static TypeRegistry registry;
	return registry;
}

} // namespace Quillmark::UI::Layout
