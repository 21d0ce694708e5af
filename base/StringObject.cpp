/*
 * Answers interface requests for IStringResult and IString, and passes other ids to FObject.
 */
#include "base/StringObject.h"

namespace Quillmark {

tresult StringObject::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IStringResult)
	SW_QUERY_INTERFACE(iid, obj, IString)
	return FObject::queryInterface(iid, obj);
}

} // namespace Quillmark
