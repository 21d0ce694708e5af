/*
 * Builds the one host context during static initialisation, registers it with the plug-in context
 * container and answers interface queries on it. The file-scope object touches the container and
 * then calls instance(), whose first call constructs and adds the context; the destructor takes it
 * out again.
 */
#include "ui/plugin/UPluginContext.h"

#include "components/StandardPluginContext.h"
#include "gui/plugview/UMatrixValue.h"
#include "ui/plugin/UHostMenuBar.h"

namespace Quillmark {

namespace PluginContextDetail {

// Made after the container, so that it leaves the container before the container goes.
struct Installer
{
	Installer()
	{
		StandardPluginContext::getInterfaceContainer();
		UPluginContext::instance();
	}
};

Installer gInstaller;

} // namespace PluginContextDetail

UPluginContext& UPluginContext::instance()
{
	// The lambda runs once, on the first call, so the context is added a single time and only
	// after its construction.
	static UPluginContext* made = [] {
		static UPluginContext context;
		StandardPluginContext::getInterfaceContainer()->addInterface(context.asUnknown());
		return &context;
	}();
	return *made;
}

void UPluginContext::linkClassRecords()
{
	UHostMenuBar::linkClassRecords();
	UMatrixValue::linkClassRecords();
}

UPluginContext::~UPluginContext()
{
	StandardPluginContext::getInterfaceContainer()->removeInterface(asUnknown());
}

tresult UPluginContext::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	*obj = nullptr;
	// Several bases lead to FUnknown, so the cast names one fixed path and repeated queries give
	// the same pointer.
	if(iid == FUnknown::iid || iid == IHostApplicationA::iid || iid == IHostApplicationObsolete::iid)
		*obj = static_cast<IHostApplicationObsolete*>(this);
	else if(iid == IHostApplication2::iid)
		*obj = static_cast<IHostApplication2*>(this);
	else if(iid == IHostApplicationW::iid)
		*obj = static_cast<IHostApplicationW*>(this);
	else if(iid == IHostApplicationNameSetter::iid)
		*obj = static_cast<IHostApplicationNameSetter*>(this);
	else if(iid == ISplashDisplayA::iid)
		*obj = static_cast<ISplashDisplayA*>(this);
	else if(iid == ISplashDisplayW::iid)
		*obj = static_cast<ISplashDisplayW*>(this);
	else if(iid == IHostVersionInfo::iid)
		*obj = static_cast<IHostVersionInfo*>(this);
	else if(iid == IHostProductInfo::iid)
		*obj = static_cast<IHostProductInfo*>(this);
	else if(iid == IHostProductInfo2::iid)
		*obj = static_cast<IHostProductInfo2*>(this);
	else if(iid == IHostProductInfo3::iid)
		*obj = static_cast<IHostProductInfo3*>(this);
	else if(iid == IHostClasses::iid)
		*obj = static_cast<IHostClasses*>(this);
	else
		return ResultNoInterface;
	// No reference is added, because addRef() and release() do not count here.
	return ResultOk;
}

} // namespace Quillmark
