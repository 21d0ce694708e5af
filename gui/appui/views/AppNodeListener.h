#pragma once
// The skin checker: the one listener of the skin tags for which no type of the newer control
// layer is registered. It drops them without a word; the parser keeps a plain node, which
// makes no view of its own, and the rest of the skin loads.

#include "gui/appui/core/AppCreatorRegistry.h"

namespace Quillmark::AppUI::SkinCheckers {

class AppNodeListener : public IAppNodeListener
{
};

class AppNodeListenerImpl final : public AppNodeListener
{
public:
	void unknownAppNode(const char8*, const CmArray&) override {}
};

// The process's instance, made on first use.
AppNodeListener& getAppNodeListener();
// Adds the instance to the creator registry's listeners, once: the registry keeps them for
// the life of the process.
void registerAppNodeListener();

} // namespace Quillmark::AppUI::SkinCheckers
