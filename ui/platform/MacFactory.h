#pragma once
// The process-wide pointer to the installed platform factory. It is read from any thread (the
// null platform may be asked anywhere) and written when the platform starts and stops.

#include "ui/platform/IFactory.h"

namespace Quillmark::UI::Platform {

class IContext;

class MacFactory
{
public:
	using DestroyFunction = void (*)(IFactory* factory);
	// Builds the platform's factory for the context, mode and flag; null when it cannot.
	using MakeFunction = IFactory* (*)(IContext* context, uint8 mode, uint8 flag);

	// Builds the platform that setPlatformMaker registered and publishes it with the context;
	// false (and the null platform stays) when one is installed already, when no maker is
	// registered or when the maker made nothing.
	static bool install(IContext* context, uint8 mode, uint8 flag);
	// The context of the installed platform (borrowed), or null.
	static IContext* getContext();
	static uint8 getMode();
	static uint8 getFlag();

	// The installed factory's IFactory face, or null.
	static IFactory* get();
	// Installs a factory that `destroy` ends; false and nothing changes when one is installed.
	static bool publish(IFactory* factory, DestroyFunction destroy);
	// Changes each time a factory is installed or taken out (a new one may take the old one's
	// address): what was made from the platform's services sees that it is another platform.
	static uint32 getInstallation();
};

// Registers the platform that `install` builds: the program registers its choice, tests the
// headless one. Null makers unregister.
void setPlatformMaker(MacFactory::MakeFunction make, MacFactory::DestroyFunction destroy);

// Takes the installed factory out of the process-wide pointer, so that the null platform
// answers from then on, and then destroys it and releases its context.
void destroyMacFactory();

} // namespace Quillmark::UI::Platform
