#pragma once
// The stored form of one window's zone state: "Version", "Window-identifier" and per container
// its zones with their open state and last sizes.

#include "core/IReference.h"
#include "gui/zones/WindowZones.h"

#include <atomic>

namespace Quillmark::WindowZones {

class Serializer : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// The size a zone gets when its stored entry lacks one.
	static constexpr double kMissingSize = 42.0;

	// Appends to what the attributes hold; always true.
	virtual bool write(Entity::WidgetStatus& state, FAttributes& attributes);
	// Adds to the state's containers; false, changing nothing, without a "Version" above 0.
	virtual bool read(Entity::WidgetStatus& state, FAttributes& attributes);
};

} // namespace Quillmark::WindowZones
