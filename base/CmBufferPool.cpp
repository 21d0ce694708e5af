#include "base/CmBufferPool.h"

namespace Quillmark {

using Base::Thread::FGuard;

CmBufferPool::CmBufferPool() : spares(0, -1), lock("FLock")
{
	spares.setOwnership(CmContainer::kPlain);
}

CmBufferPool::~CmBufferPool()
{
	spares.setOwnership(CmContainer::kOwned);
	spares.removeAll();
}

int32 CmBufferPool::findSpare(uint32 size) const
{
	for(int32 i = 0; i < spares.count(); i++)
		if(static_cast<CmBuffer*>(spares.at(i))->getSize() >= size)
			return i;
	return -1;
}

void CmBufferPool::allocate(Buffer& buffer, uint32 size)
{
	if(size == 0)
		return;
	if(buffer.getSize() > 0)
	{
		buffer.setSize(size);
		return;
	}
	{
		FGuard guard(lock);
		const int32 index = findSpare(size);
		if(index >= 0)
		{
			auto* spare = static_cast<CmBuffer*>(spares.at(index));
			buffer.take(*spare);
			spares.removeAt(index);
			spare->CmObject::release();
			return;
		}
	}
	buffer.setSize(size);
}

void CmBufferPool::recycle(Buffer& buffer)
{
	if(buffer.getSize() == 0)
		return;
	auto* spare = new CmBuffer;
	spare->take(buffer);
	FGuard guard(lock);
	spares.add(spare);
}

CmBuffer* CmBufferPool::get(uint32 size)
{
	if(size == 0)
		return new CmBuffer(0u);
	{
		FGuard guard(lock);
		const int32 index = findSpare(size);
		if(index >= 0)
		{
			auto* spare = static_cast<CmBuffer*>(spares.at(index));
			spares.removeAt(index);
			return spare;
		}
	}
	return new CmBuffer(size);
}

void CmBufferPool::release(CmBuffer* buffer)
{
	if(!buffer)
		return;
	if(buffer->getSize() == 0)
	{
		buffer->CmObject::release();
		return;
	}
	FGuard guard(lock);
	spares.add(buffer);
}

void CmBufferPool::trim(int32 keep)
{
	if(keep < 0)
		return;
	FGuard guard(lock);
	spares.setOwnership(CmContainer::kOwned);
	while(spares.count() > keep)
		spares.removeAt(spares.count() - 1);
	spares.setOwnership(CmContainer::kPlain);
}

int32 CmBufferPool::countSpares() const
{
	FGuard guard(lock);
	return spares.count();
}

} // namespace Quillmark
