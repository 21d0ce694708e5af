/*
 * Connects the skin to the layout engine: a static initialiser installs the environment provider,
 * and the environment then hands the engine its gateways to nodes and views.
 */
#include "gui/skin/FLayoutEnvironment.h"

#include "gui/skin/FLayoutNodeGateway.h"
#include "gui/view/ULayoutGateway.h"

namespace Quillmark {

namespace LayoutEnvironmentDetail {

bool installAtStart()
{
	FLayoutEnvironment::install();
	return true;
}

// Zero-initialised before its initialiser runs, so isInstalled answers false when another static
// initialiser asks too early.
const bool installed = installAtStart();

} // namespace LayoutEnvironmentDetail

UI::Layout::INodeGateway* FLayoutEnvironment::getNodeGateway()
{
	// Never destroyed: layouts built at exit may still read through it.
	static FLayoutNodeGateway* gateway = new FLayoutNodeGateway;
	return gateway;
}

UI::Layout::IViewGateway* FLayoutEnvironment::getViewGateway()
{
	return Core::getDefaultProvided<UI::Layout::IViewGateway, ULayoutGateway>();
}

void FLayoutEnvironment::install()
{
	Core::installDefaultProvider<UI::Layout::IEnvironment, FLayoutEnvironment>();
}

bool FLayoutEnvironment::isInstalled()
{
	return LayoutEnvironmentDetail::installed;
}

} // namespace Quillmark
