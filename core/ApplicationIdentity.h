#pragma once
// The process-wide identity of the application, set once at start-up.

#include "base/Types.h"
#include "core/String.h"

namespace Quillmark {

struct ApplicationIdentity
{
	Core::String productName = "Uninitialized";
	Core::String version = "Uninitialized";
	Core::String shortVersion;
	Core::String companyName = "Quillmark";
};

ApplicationIdentity& getApplicationIdentity();
// Assigns all four texts while the product name is still "Uninitialized"; later calls do nothing.
void setApplicationIdentityOnce(const char8* productName, const char8* version, const char8* shortVersion,
                                const char8* companyName);

} // namespace Quillmark
