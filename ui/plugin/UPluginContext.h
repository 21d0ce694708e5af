#pragma once
// The host context handed to every plug-in module: the host application and the host classes
// in one static object, added to the process's plug-in context container at start-up. It is
// never counted or destroyed through its interfaces.

#include "components/HostClasses.h"
#include "ui/plugin/UHostApplication.h"

namespace Quillmark {

class UPluginContext : public UHostApplication, public FHostClasses
{
public:
	// The one instance, in the plug-in context container from static initialisation on.
	static UPluginContext& instance();
	// The classes plug-ins create by id from this layer (host menu bars, matrix values), for
	// programs and tests that hand out the context.
	static void linkClassRecords();

	UPluginContext() = default;
	~UPluginContext();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	FUnknown* asUnknown() { return static_cast<IHostApplicationA*>(this); }
};

} // namespace Quillmark
