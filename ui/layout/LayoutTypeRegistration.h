#pragma once
// Registration of the layout engine's value types and classes with the framework's type
// registry, and the creation of its reflected objects.

#include "ui/layout/LayoutData.h"

namespace Quillmark::UI::Layout {

// Registers the eight layout enumerations and the layout records once per process; later
// calls find it done. The geometry types the records use must be registered first.
void registerLayoutTypes();
// Registers the layout and mapping classes with their reflected bases, interfaces and fields
// (the attributes of the skin's layout text) once per process.
void registerLayoutClasses();

// A new object of the class with its defaults and one reference, tagged with its type name so
// that its reflected fields can be found.
template <class T>
T* createTagged()
{
	T* object = new T;
	object->setTypeName(T::kTypeName);
	return object;
}

// A visible child's info; without a mapping it gets a new plain one from the registry.
Info makeInfo(Geometry::Size preferred, Geometry::Size minimum, Geometry::Size maximum, MappingRef mapping = {});

} // namespace Quillmark::UI::Layout
