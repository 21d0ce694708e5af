#pragma once
// The skin's side of the layout engine: its node gateway reads skin nodes, its view gateway is
// the one of classic views.

#include "core/ComponentProvider.h"
#include "ui/layout/ILayoutEnvironment.h"

namespace Quillmark {

class FLayoutEnvironment : public UI::Layout::IEnvironment
{
public:
	using Provider = Core::DefaultProvider<UI::Layout::IEnvironment, FLayoutEnvironment>;

	// One gateway for the process, made on the first call and kept until exit.
	UI::Layout::INodeGateway* getNodeGateway() override;
	// The gateway of the current view-gateway provider; the classic views' one is made and
	// installed when none is current.
	UI::Layout::IViewGateway* getViewGateway() override;

	// Makes the process-wide provider current with no environment in it, so that the next
	// request makes a fresh one. This file's static initialiser runs it once.
	static void install();
	// True once the static initialiser ran. The view walk asks it: that keeps this file, and so
	// the installation, in every program that builds views from a skin.
	static bool isInstalled();
};

} // namespace Quillmark
