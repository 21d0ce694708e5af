#pragma once
// Services: components of a service category created once, initialised with their scope's
// context, kept running until stopped or until the application ends, and found by class id.

#include "base/CmObject.h"
#include "components/PluginFactory.h"

#include <string>
#include <vector>

namespace Quillmark {

class FComponentDescription;

class IServiceListener
{
public:
	virtual ~IServiceListener() = default;
	virtual void onServiceStarting(FComponentDescription* description, FUnknown* instance) = 0;
	virtual void onServiceStarted(FComponentDescription* description, FUnknown* instance) = 0;
	virtual void onServiceFailed(FComponentDescription* description, tresult result, FUnknown* instance) = 0;
};

class FServiceManager : public CmObject
{
public:
	SW_OBJECT_CLASS(FServiceManager, CmObject)

	class Service : public FObject
	{
	public:
		Service(IPluginBase* face, FUnknown* instance, const FUID& classId);
		~Service() override;
		// True when the service is stopped (also when it was already); false when terminate
		// refused, and then nothing changes.
		bool stop();

		IPluginBase* face;
		FUnknown* instance;
		FUID classId;
	};

	// Makes the process's service manager once; later calls do nothing.
	static void create(bool withStandardScope);
	// The process's service manager; null until create.
	static FServiceManager* instance();

	explicit FServiceManager(bool withStandardScope);
	FServiceManager(const FServiceManager& other);
	~FServiceManager() override;
	CmObject* clone() const override { return new FServiceManager(*this); }

	// A known category gets the new context (keeps its own when none is given); a new one the
	// given context or the standard plug-in context.
	void addScope(const char8* category, FUnknown* context);
	void addListener(IServiceListener* listener);
	void removeListener(IServiceListener* listener);

	bool startService(FComponentDescription* description, FUnknown* context);
	// Starts every available description of every scope; one that fails becomes unavailable.
	int32 startAll();
	// Neither reads nor changes availability.
	bool start(const FUID& classId);
	bool stop(const FUID& classId);
	// No reference added; null when no such service runs.
	IPluginBase* findService(const FUID& classId) const;
	// Last started first.
	void releaseAll();
	void saveAvailability();

	int32 countServices() const { return int32(services.size()); }

private:
	struct Scope
	{
		std::string category;
		FUnknown* context;
	};

	std::vector<Scope> scopes;
	std::vector<Service*> services;
	std::vector<IServiceListener*> listeners;
};

} // namespace Quillmark
