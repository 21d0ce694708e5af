#pragma once
// Registration of the layout engine's value types with the framework's type registry.

namespace Quillmark::UI::Layout {

// Registers the eight layout enumerations and the layout records once per process; later
// calls find it done. The geometry types the records use must be registered first.
void registerLayoutTypes();

} // namespace Quillmark::UI::Layout
