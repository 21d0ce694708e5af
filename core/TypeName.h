/*
 * Ties C++ value types to the text names under which the type registry stores them, resolved at
 * compile time. Code that has only a template parameter calls TypeName<T>::get() and uses the text
 * as its look-up key.
 */
#pragma once
// The registry name of each built-in value type, by C++ type.

#include "base/FUnknown.h"
#include "core/Path.h"
#include "core/String.h"
#include "core/StringView.h"
#include "core/Structures.h"

namespace Quillmark::Core {

// Declarations are enough here, as a specialisation needs just the type's name; whoever creates
// such a value must include its full header.
class URI;
class AnyObject;
class AnyProp;
class AnyProps;

// The general template has no body, so asking for the name of an unlisted type stops the build
// instead of giving a wrong key.
template <class T>
struct TypeName;

// Expands to a full specialisation, so a type can be listed once; a second line for the same type
// is a redefinition.
#define SW_CORE_TYPE_NAME(Type, Text)                \
	template <>                                      \
	struct TypeName<Type>                            \
	{                                                \
		static const char8* get() { return Text; } \
	};

// These texts are exact, case-sensitive keys: changing one breaks look-ups that spell the old
// name.
SW_CORE_TYPE_NAME(void*, "void_ptr")
SW_CORE_TYPE_NAME(bool, "bool")
SW_CORE_TYPE_NAME(uint8, "uint8")
SW_CORE_TYPE_NAME(uint16, "uint16")
SW_CORE_TYPE_NAME(uint32, "uint32")
SW_CORE_TYPE_NAME(uint64, "uint64")
SW_CORE_TYPE_NAME(int8, "int8")
SW_CORE_TYPE_NAME(int16, "int16")
SW_CORE_TYPE_NAME(int32, "int32")
SW_CORE_TYPE_NAME(int64, "int64")
SW_CORE_TYPE_NAME(float, "float")
SW_CORE_TYPE_NAME(double, "double")
SW_CORE_TYPE_NAME(const char8*, "char_ptr")
SW_CORE_TYPE_NAME(const char16*, "tchar_ptr")
SW_CORE_TYPE_NAME(FUID, "FUID")
SW_CORE_TYPE_NAME(String, "Core::String")
SW_CORE_TYPE_NAME(StringView, "Core::StringView")
SW_CORE_TYPE_NAME(Path, "Core::Path")
SW_CORE_TYPE_NAME(URI, "Core::URI")
SW_CORE_TYPE_NAME(AnyObject, "Core::AnyObject")
SW_CORE_TYPE_NAME(AnyProp, "Core::AnyProp")
SW_CORE_TYPE_NAME(AnyProps, "Core::AnyProps")
SW_CORE_TYPE_NAME(Structures::StringList, "Structures::StringList")
SW_CORE_TYPE_NAME(Structures::Int8List, "Structures::Int8List")
SW_CORE_TYPE_NAME(Structures::UInt8List, "Structures::UInt8List")
SW_CORE_TYPE_NAME(Structures::Int16List, "Structures::Int16List")
SW_CORE_TYPE_NAME(Structures::UInt16List, "Structures::UInt16List")
SW_CORE_TYPE_NAME(Structures::Int32List, "Structures::Int32List")
SW_CORE_TYPE_NAME(Structures::UInt32List, "Structures::UInt32List")
SW_CORE_TYPE_NAME(Structures::Int64List, "Structures::Int64List")
SW_CORE_TYPE_NAME(Structures::UInt64List, "Structures::UInt64List")
SW_CORE_TYPE_NAME(Structures::FloatList, "Structures::FloatList")
SW_CORE_TYPE_NAME(Structures::DoubleList, "Structures::DoubleList")
SW_CORE_TYPE_NAME(Structures::BinaryData, "Structures::BinaryData")

#undef SW_CORE_TYPE_NAME

} // namespace Quillmark::Core
