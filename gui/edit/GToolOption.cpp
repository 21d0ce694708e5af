/*
 * Each option owns its own count on the cursor: both constructors take one, the destructor gives
 * it back, and null texts become empty strings.
 */
#include "gui/edit/GToolOption.h"

#include "graphics/UCursor.h"

namespace Quillmark {

GToolOption::GToolOption(const char16* title, int32 tag, const char8* iconName, UCursor* cursor,
                         const std::string& key)
: title(String(title ? title : u"")), tag(tag), iconName(iconName ? iconName : ""), key(key), cursor(cursor)
{
	if(cursor)
		cursor->addRef();
}

GToolOption::GToolOption(const GToolOption& other)
: CmObject(other), title(other.title), tag(other.tag), iconName(other.iconName), key(other.key), cursor(other.cursor)
{
	// The copy's destructor releases too, so sharing the original's reference would release it
	// twice.
	if(cursor)
		cursor->addRef();
}

GToolOption::~GToolOption()
{
	if(cursor)
		cursor->release();
}

} // namespace Quillmark
