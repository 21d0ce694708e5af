#pragma once
// Diagnostic logging through an optional logging component that a plug-in registers with the
// service manager. Without one every logger is the NopLogger, which accepts everything.

#include "base/FUnknown.h"
#include "base/Types.h"

#include <memory>

namespace Quillmark::Logging {

class ILogger
{
public:
	virtual ~ILogger() = default;
	virtual const char8* name() = 0;
	// Configuration.
	virtual void setLevel(int32 level) = 0;
	virtual void setPattern(const char8* pattern) = 0;
	virtual void addSink(void* sink) = 0;
	virtual void removeSink(void* sink) = 0;
	virtual int32 level() = 0;
	virtual void flush() = 0;
	// Logging calls.
	virtual int32 log(int32 level, const char8* message) = 0;
	virtual int32 write(const char8* message) = 0;
	virtual int32 trace(int32 code) = 0;
	virtual int32 debug(int32 code) = 0;
	virtual int32 info(int32 code) = 0;
	virtual int32 warning(int32 code) = 0;
	virtual int32 error(int32 code) = 0;
	virtual int32 critical(int32 code) = 0;
	virtual int32 isEnabled(int32 level) = 0;
	virtual int32 count() = 0;
	virtual int32 mark() = 0;
	virtual int32 reset() = 0;
};

// Accepts everything and does nothing; its configuration cannot be changed.
class NopLogger : public ILogger
{
public:
	static NopLogger& instance();

	const char8* name() override { return "NopLogger"; }
	void setLevel(int32) override;
	void setPattern(const char8*) override;
	void addSink(void*) override;
	void removeSink(void*) override;
	int32 level() override { return 2; }
	void flush() override;
	int32 log(int32, const char8*) override { return 0; }
	int32 write(const char8*) override { return 0; }
	int32 trace(int32) override { return 0; }
	int32 debug(int32) override { return 0; }
	int32 info(int32) override { return 0; }
	int32 warning(int32) override { return 0; }
	int32 error(int32) override { return 0; }
	int32 critical(int32) override { return 0; }
	int32 isEnabled(int32) override { return 0; }
	int32 count() override { return 0; }
	int32 mark() override { return 0; }
	int32 reset() override { return 0; }
};

// The logging component: registered under its class id, which is also its interface id.
class ILoggingComponent : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE695A657, 0x4CDE4648, 0xBACD1A8E, 0x98ADA0F9)

	virtual tresult initialize(FUnknown* context) = 0;
	virtual tresult terminate() = 0;
	virtual int32 releaseLogger(ILogger* logger) = 0;
	virtual ILogger* getLogger(const char8* channel) = 0;

protected:
	~ILoggingComponent() = default;
};

class IHostServiceProvider : public FUnknown
{
public:
	virtual ~IHostServiceProvider() = default;
	virtual bool hasServices() = 0;
	virtual FUnknown* findService(const FUID& classId) = 0;
};

// Answers from the process-wide service manager. It is not a counted object: its FUnknown
// operations must never be called.
class GlobalHostServiceProvider : public IHostServiceProvider
{
public:
	tresult queryInterface(const FUID&, void**) override;
	uint32 addRef() override;
	uint32 release() override;
	bool hasServices() override;
	FUnknown* findService(const FUID& classId) override;
};

class IPluginComponent
{
public:
	virtual ~IPluginComponent() = default;
	virtual int32 initialize() = 0;
	virtual bool terminate() = 0;
	virtual ILoggingComponent* getComponent() = 0;
};

// Results of finding the component: 1 no service manager, 2 no logging service, 3 found.
class PluginComponent : public IPluginComponent
{
public:
	~PluginComponent() override;
	int32 initialize() override;
	bool terminate() override;
	ILoggingComponent* getComponent() override { return component; }

private:
	ILoggingComponent* component = nullptr;
};

bool initialize();
ILogger* getLogger(const char8* channel);
int32 releaseLogger(ILogger* logger);
bool shutdown();
bool isActive();

namespace Detail {
// The look-up of the process's service manager; null while there is none. The service
// manager installs it when it is made and removes it when it ends.
using ServiceFinder = FUnknown* (*)(const FUID& classId);
void setServiceFinder(ServiceFinder finder);
} // namespace Detail

} // namespace Quillmark::Logging
