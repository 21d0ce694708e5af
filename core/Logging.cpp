#include "core/Logging.h"

#include <stdexcept>

namespace Quillmark::Logging {

namespace {

const char8* const kNotPermitted = "The method or operation is not permitted.";
const char8* const kNotImplemented = "The method or operation is not implemented.";

Detail::ServiceFinder serviceFinder = nullptr;

struct ProcessState
{
	std::unique_ptr<PluginComponent> component;
	int32 lastResult = 0;
};

ProcessState& state()
{
	static ProcessState instance;
	return instance;
}

} // namespace

void Detail::setServiceFinder(ServiceFinder finder)
{
	serviceFinder = finder;
}

NopLogger& NopLogger::instance()
{
	static NopLogger logger;
	return logger;
}

void NopLogger::setLevel(int32)
{
	throw std::logic_error(kNotPermitted);
}

void NopLogger::setPattern(const char8*)
{
	throw std::logic_error(kNotPermitted);
}

void NopLogger::addSink(void*)
{
	throw std::logic_error(kNotPermitted);
}

void NopLogger::removeSink(void*)
{
	throw std::logic_error(kNotPermitted);
}

void NopLogger::flush()
{
	throw std::logic_error(kNotPermitted);
}

tresult GlobalHostServiceProvider::queryInterface(const FUID&, void**)
{
	throw std::logic_error(kNotImplemented);
}

uint32 GlobalHostServiceProvider::addRef()
{
	throw std::logic_error(kNotImplemented);
}

uint32 GlobalHostServiceProvider::release()
{
	throw std::logic_error(kNotImplemented);
}

bool GlobalHostServiceProvider::hasServices()
{
	return serviceFinder != nullptr;
}

FUnknown* GlobalHostServiceProvider::findService(const FUID& classId)
{
	return serviceFinder ? serviceFinder(classId) : nullptr;
}

PluginComponent::~PluginComponent()
{
	terminate();
}

int32 PluginComponent::initialize()
{
	if(component)
		return 3;
	GlobalHostServiceProvider services;
	if(!services.hasServices())
		return 1;
	FUnknown* service = services.findService(ILoggingComponent::iid);
	if(!service)
		return 2;
	void* asked = nullptr;
	if(service->queryInterface(ILoggingComponent::iid, &asked) != ResultOk || !asked)
		return 2;
	component = static_cast<ILoggingComponent*>(asked);
	return 3;
}

bool PluginComponent::terminate()
{
	if(!component)
		return false;
	ILoggingComponent* held = component;
	component = nullptr;
	held->release();
	return true;
}

bool initialize()
{
	ProcessState& s = state();
	if(s.lastResult == 3)
		return true;
	if(!s.component)
		s.component = std::make_unique<PluginComponent>();
	s.lastResult = s.component->initialize();
	return s.lastResult == 3;
}

ILogger* getLogger(const char8* channel)
{
	ProcessState& s = state();
	if(s.component)
		if(ILoggingComponent* component = s.component->getComponent())
			return component->getLogger(channel);
	return &NopLogger::instance();
}

int32 releaseLogger(ILogger* logger)
{
	ProcessState& s = state();
	if(s.component)
		if(ILoggingComponent* component = s.component->getComponent())
			return component->releaseLogger(logger);
	return 0;
}

bool shutdown()
{
	ProcessState& s = state();
	if(!s.component)
		return false;
	s.component->terminate();
	s.component.reset();
	return true;
}

bool isActive()
{
	return state().component != nullptr;
}

} // namespace Quillmark::Logging
