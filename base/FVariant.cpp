#include "base/FVariant.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark {

namespace {

template <class Char>
Char* variantTextCopy(const Char* text)
{
	size_t length = 0;
	while(text[length])
		length++;
	auto* copy = static_cast<Char*>(std::malloc((length + 1) * sizeof(Char)));
	if(copy)
		std::memcpy(copy, text, (length + 1) * sizeof(Char));
	return copy;
}

} // namespace

FVariant::FVariant(const FVariant& other)
{
	value.intValue = 0;
	*this = other;
}

FVariant::FVariant(FVariant&& other) noexcept : type(other.type), value(other.value)
{
	other.type = 0;
	other.value.intValue = 0;
}

FVariant& FVariant::operator=(const FVariant& other)
{
	if(this == &other)
		return *this;
	empty();
	type = other.type & ~kOwner;
	value = other.value;
	if((type & kString8) && other.value.string8)
	{
		value.string8 = variantTextCopy(other.value.string8);
		type |= kOwner;
	}
	else if((type & kString16) && other.value.string16)
	{
		value.string16 = variantTextCopy(other.value.string16);
		type |= kOwner;
	}
	else if((type & kObject) && other.value.object)
	{
		other.value.object->addRef();
		type |= kOwner;
	}
	return *this;
}

FVariant& FVariant::operator=(FVariant&& other) noexcept
{
	if(this != &other)
	{
		empty();
		type = other.type;
		value = other.value;
		other.type = 0;
		other.value.intValue = 0;
	}
	return *this;
}

void FVariant::empty()
{
	if(type & kOwner)
	{
		if(type & kString8)
			std::free(const_cast<char8*>(value.string8));
		else if(type & kString16)
			std::free(const_cast<char16*>(value.string16));
		else if((type & kObject) && value.object)
			value.object->release();
	}
	type = 0;
	value.intValue = 0;
}

} // namespace Quillmark
