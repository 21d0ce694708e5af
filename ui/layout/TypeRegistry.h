#pragma once
// The layout engine's process-wide table of types: made on first use, after which the
// geometry and layout value types are known to the framework's type registry.

namespace Quillmark::UI::Layout {

class TypeRegistry
{
public:
	// Makes the registry on the first call (thread-safe) and keeps it until process exit.
	static TypeRegistry& instance();

	TypeRegistry(const TypeRegistry&) = delete;
	TypeRegistry& operator=(const TypeRegistry&) = delete;

private:
	TypeRegistry();
};

} // namespace Quillmark::UI::Layout
