#pragma once
// The native folder listing behind the plug-in iterator interface; made through the class
// registry under the interface's id.

#include "base/FObject.h"
#include "files/IFileIterator.h"

namespace Quillmark {

class FFileIterator;

class IFileIteratorImpl : public FObject, public IFileIterator
{
public:
	SW_OBJECT_CLASS(IFileIteratorImpl, FObject)

	IFileIteratorImpl() = default;
	~IFileIteratorImpl() override;
	IFileIteratorImpl(const IFileIteratorImpl&) = delete;
	IFileIteratorImpl& operator=(const IFileIteratorImpl&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	tresult open(IPath* folder, bool resolveAliases) override;
	IPath* next() override;
	tresult reset() override;

private:
	FFileIterator* iterator = nullptr;
};

} // namespace Quillmark
