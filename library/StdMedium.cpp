#include "library/StdMedium.h"

#include "library/PAttributes.h"

namespace Quillmark::QuMedia {

IAttributes* StdMedium::getAttributes()
{
	if(!attributes)
		createAttributes();
	return attributes;
}

void StdMedium::createAttributes()
{
	if(attributes)
		attributes->release();
	attributes = static_cast<IAttributes*>(new PAttributes);
}

} // namespace Quillmark::QuMedia
