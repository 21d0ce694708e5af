/*
 * Lists a native folder for plug-ins by wrapping the native file system's own iterator. A
 * successful open must come before next or reset can do anything, and a single iterator is held at
 * a time.
 */
#include "files/IFileIteratorImpl.h"

#include "base/ClassFactory.h"
#include "files/FNFileSystem.h"
#include "files/FPath.h"

namespace Quillmark {

namespace {

FUnknown* createFileIterator()
{
	return static_cast<IFileIterator*>(new IFileIteratorImpl);
}

MetaClass fileIteratorById(nullptr, createFileIterator, &IFileIterator::iid);

} // namespace

IFileIteratorImpl::~IFileIteratorImpl()
{
	if(iterator)
		iterator->release();
}

tresult IFileIteratorImpl::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IFileIterator)
	return FObject::queryInterface(iid, obj);
}

tresult IFileIteratorImpl::open(IPath* folder, bool resolveAliases)
{
	FPath* path = objectCast<FPath>(folder);
	// Checked first, so a refused path leaves the current listing running.
	if(!path)
		return ResultInvalidArgument;
	// The old listing is dropped before the new one is tried, so a failed open leaves nothing
	// open.
	if(iterator)
		iterator->release();
	iterator = nullptr;
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(fileSystem)
		iterator = fileSystem->createIterator(path, resolveAliases, false);
	return iterator ? ResultOk : ResultInternalError;
}

IPath* IFileIteratorImpl::next()
{
	if(!iterator)
		return nullptr;
	FPath* entry = iterator->next();
	return entry ? entry->asIPath() : nullptr;
}

tresult IFileIteratorImpl::reset()
{
	if(!iterator)
		return ResultNotInitialized;
	iterator->reset();
	return ResultOk;
}

} // namespace Quillmark
