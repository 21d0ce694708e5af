/*
 * Turns a plug-in object into a base view for the host. The skin interface is asked for first, and
 * once the plug-in answers it, a failure on that way ends in null without a try of the older
 * interface. Skin text is fetched in two calls, size and then bytes, parsed by a wizard and built
 * with the plug-in's controller and files; the older way wraps a finished plug view. Calls of the
 * provider interfaces run through PluginBoundary.
 */
#include "ui/plugin/PluginSkinView.h"

#include "files/FPath.h"
#include "gui/app/UBaseView.h"
#include "gui/plugview/PluginBoundary.h"
#include "gui/plugview/UPlugViewObsolete.h"
#include "gui/plugview/UPluginController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "ui/platform/IPlugViewObsolete.h"
#include "ui/plugin/IPluginSkin.h"
#include "ui/plugin/UPlugFileSys.h"

#include <vector>

namespace Quillmark {

namespace PluginSkinViewDetail {

UBaseView* fromSkin(FUnknown* plugin, IPluginSkinProvider& provider, int32 viewId, IController* fallback)
{
	char8 templateName[IPluginSkinProvider::kTemplateNameBytes] = {};
	int32 size = 0;
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return provider.getSkin(viewId, templateName, nullptr, &size); }) !=
	   ResultOk)
		return nullptr;
	// The name is ours to end, whatever the plug-in wrote into it.
	templateName[IPluginSkinProvider::kTemplateNameBytes - 1] = 0;
	// The size is the plug-in's own claim, so it is held to 1 byte up to 16 MiB before it decides
	// an allocation.
	if(size <= 0 || size > kMaxPluginSkinBytes)
		return nullptr;
	// One byte more than announced: for a size of 100 the buffer has 101 bytes, and index 100
	// stays free for the terminator.
	std::vector<char8> text(size_t(size) + 1, 0);
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return provider.getSkin(viewId, nullptr, text.data(), nullptr); }) !=
	   ResultOk)
		return nullptr;
	text[size_t(size)] = 0;

	FUnknown* controllerObject = nullptr;
	PluginBoundary::run([&] { provider.getController(viewId, &controllerObject); });
	// Takes over the reference the plug-in gave, without adding one, so every return below gives
	// it back. A null controller is no failure here.
	IPtr<FUnknown> controllerHeld(controllerObject, false);

	IPtr<UIWizard> wizard = owned(new UIWizard);
	if(!wizard->parseDescription(text.data()))
		return nullptr;
	UIDescription* description = wizard->peekDescription();
	if(!description)
		return nullptr;
	IPtr<UPlugFileSys> fileSystem =
	    owned(new UPlugFileSys(PluginBoundary::faceOf<IPluginFileAccess>(plugin).detach()));
	description->setFileSystem(fileSystem, FPath());

	IPtr<UPluginController> controller = owned(new UPluginController(controllerObject));
	controller->setFallbackController(fallback);
	UView* made = wizard->createView(templateName, controller->asController(), nullptr);
	// The file system serves the description only while the view is being built; it is taken off
	// before the local pointer lets go of it.
	description->setFileSystem(nullptr, FPath());
	UBaseView* base = castTo<UBaseView>(made);
	// A template whose root is another kind of view yields null, and its view is released here
	// because the caller never sees it.
	if(made && !base)
		made->release();
	return base;
}

UBaseView* fromOlderView(IPluginViewProvider& provider, int32 viewId)
{
	PlugViewRect rect;
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return provider.getViewRect(viewId, &rect); }) != ResultOk)
		return nullptr;
	IPlugViewObsolete* plugView = nullptr;
	PluginBoundary::run([&] { provider.getView(viewId, &rect, &plugView); });
	if(!plugView)
		return nullptr;
	// Subtracted in 64 bits because the plug-in chooses the edges: left -2000000000 and right
	// 2000000000 give 4000000000, too much for int32 and refused below.
	const int64 width = int64(rect.right) - rect.left;
	const int64 height = int64(rect.bottom) - rect.top;
	if(width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX)
	{
		PluginBoundary::run([&] { plugView->release(); });
		return nullptr;
	}
	// The outer view keeps the plug-in's position and the inner one starts at zero: 10, 20, 110,
	// 70 gives an inner rectangle of 0, 0, 100, 50.
	auto* base = new UBaseView(Rect(rect.left, rect.top, rect.right, rect.bottom));
	auto* inner = new UPlugViewObsolete(Rect(0, 0, int32(width), int32(height)), u"", plugView);
	base->addView(owned(static_cast<UView*>(inner)));
	return base;
}

} // namespace PluginSkinViewDetail

UBaseView* createPluginSkinView(FUnknown* plugin, int32 viewId, IController* fallback)
{
	if(!plugin)
		return nullptr;
	if(IPtr<IPluginSkinProvider> skin = PluginBoundary::faceOf<IPluginSkinProvider>(plugin))
		return PluginSkinViewDetail::fromSkin(plugin, *skin, viewId, fallback);
	if(IPtr<IPluginViewProvider> older = PluginBoundary::faceOf<IPluginViewProvider>(plugin))
		return PluginSkinViewDetail::fromOlderView(*older, viewId);
	return nullptr;
}

} // namespace Quillmark
