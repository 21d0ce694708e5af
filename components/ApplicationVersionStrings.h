#pragma once
// The four texts that describe the running application: name, version, build and company.

#include "base/String.h"

namespace Quillmark {

enum ApplicationVersionString : int32
{
	kApplicationName = 0,
	kApplicationVersion = 1,
	kApplicationBuild = 2,
	kApplicationCompany = 3,
	kApplicationVersionStringCount = 4
};

// Before start-up sets them: "Uninitialized", "Uninitialized", empty and "Quillmark".
const String* getApplicationVersionStrings();
// Sets the four texts once (while the name is still "Uninitialized") and hands them on, as
// UTF-8, to the core's application identity.
void setApplicationVersionStrings(const String& name, const String& version, const String& build,
                                  const String& company);

} // namespace Quillmark
