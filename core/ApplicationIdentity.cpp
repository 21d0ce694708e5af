/*
 * Keeps one identity object for the process, built on the first call of the getter, and lets the
 * setter fill it.
 */
#include "core/ApplicationIdentity.h"

namespace Quillmark {

ApplicationIdentity& getApplicationIdentity()
{
	static ApplicationIdentity identity;
	return identity;
}

void setApplicationIdentityOnce(const char8* productName, const char8* version, const char8* shortVersion,
                                const char8* companyName)
{
	ApplicationIdentity& identity = getApplicationIdentity();
	// The product name doubles as the "already set" mark. A null name is stored as empty text,
	// which also blocks later calls.
	if(identity.productName != "Uninitialized")
		return;
	identity.productName = productName ? productName : "";
	identity.version = version ? version : "";
	identity.shortVersion = shortVersion ? shortVersion : "";
	identity.companyName = companyName ? companyName : "";
}

} // namespace Quillmark
