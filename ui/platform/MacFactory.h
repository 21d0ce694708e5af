#pragma once
// The process-wide pointer to the installed platform factory. It is read from any thread (the
// null platform may be asked anywhere) and written when the platform starts and stops.

#include "ui/platform/IFactory.h"

namespace Quillmark::UI::Platform {

class MacFactory
{
public:
	using DestroyFunction = void (*)(IFactory* factory);

	// The installed factory's IFactory face, or null.
	static IFactory* get();
	// Installs a factory that `destroy` ends; false and nothing changes when one is installed.
	static bool publish(IFactory* factory, DestroyFunction destroy);
};

// Takes the installed factory out of the process-wide pointer, so that the null platform
// answers from then on, and then destroys it.
void destroyMacFactory();

} // namespace Quillmark::UI::Platform
