#include "library/JSonType.h"

namespace Quillmark {

JSonEntries::~JSonEntries()
{
	for(auto it = values.rbegin(); it != values.rend(); ++it)
		if(*it)
			(*it)->release();
}

void JSonEntries::add(JSonType* value)
{
	if(value)
		value->addRef();
	values.push_back(value);
}

void JSonEntries::adopt(JSonType* value)
{
	values.push_back(value);
}

} // namespace Quillmark
