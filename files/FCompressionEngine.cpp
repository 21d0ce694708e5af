/*
 * Looks engines up through the installed provider and turns each created object into an engine
 * pointer that the caller owns; with no provider the count is 0 and creation gives null.
 */
#include "files/FCompressionEngine.h"

#include <atomic>

namespace Quillmark {

bool FCompressionEngine::hasClassID(const FUID& cid)
{
	FUID mine;
	getClassID(mine);
	return mine == cid;
}

namespace CompressionEngines {

namespace {

std::atomic<const Provider*> gProvider{nullptr};

// The engine behind a created object; a wrapper made by the registry hands its object over.
FCompressionEngine* engineOf(FUnknown* made)
{
	if(!made)
		return nullptr;
	FCompressionEngine* engine = dynamic_cast<FCompressionEngine*>(objectCast(made));
	// A wrapper's engine gets its own reference before the wrapper is released, as that release
	// may drop the engine's last one. An unwrapped engine passes its existing reference on.
	if(engine && static_cast<FUnknown*>(static_cast<IDependent*>(engine)) != made)
		engine->addRef();
	else if(engine)
		return engine;
	made->release();
	return engine;
}

} // namespace

void setProvider(const Provider* provider)
{
	gProvider.store(provider);
}

int32 count()
{
	const Provider* provider = gProvider.load();
	return provider ? provider->count() : 0;
}

FCompressionEngine* createAt(int32 index)
{
	const Provider* provider = gProvider.load();
	return provider ? engineOf(provider->createAt(index, nullptr)) : nullptr;
}

FCompressionEngine* createById(const FUID& cid, FUnknown* context)
{
	const Provider* provider = gProvider.load();
	return provider ? engineOf(provider->createById(cid, context)) : nullptr;
}

} // namespace CompressionEngines

} // namespace Quillmark
