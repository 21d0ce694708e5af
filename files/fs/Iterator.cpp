#include "files/fs/Iterator.h"

namespace Quillmark::FS {

namespace {

const DirectoryEntry& endEntry()
{
	static const DirectoryEntry entry;
	return entry;
}

} // namespace

Iterator::Iterator(std::shared_ptr<IIteratorImpl> source) : impl(std::move(source))
{
	if(impl)
		increment();
}

Iterator& Iterator::increment()
{
	if(!impl)
		return *this;
	impl->increment();
	const Result<DirectoryEntry>& current = impl->current();
	if(current.hasError())
	{
		state = current.error();
		impl.reset();
	}
	else if(current.value().isEnd())
		impl.reset();
	return *this;
}

const DirectoryEntry& Iterator::operator*() const
{
	if(!impl)
		return endEntry();
	return impl->current().value();
}

bool Iterator::operator==(const Iterator& other) const
{
	if(!impl || !other.impl)
		return !impl && !other.impl;
	return **this == *other;
}

} // namespace Quillmark::FS
