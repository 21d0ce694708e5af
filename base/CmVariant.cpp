#include "base/CmVariant.h"

#include "archive/FAttributes.h"
#include "base/CmDate.h"
#include "base/CmString.h"
#include "base/CmTime.h"
#include "base/CmUID.h"
#include "base/String.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(CmVariant, CmObject)

namespace {

template <class Char>
Char* duplicate(const Char* text)
{
	size_t length = 0;
	while(text[length])
		length++;
	auto* copy = static_cast<Char*>(std::malloc((length + 1) * sizeof(Char)));
	if(copy)
		std::memcpy(copy, text, (length + 1) * sizeof(Char));
	return copy;
}

bool isText(uint16 kind)
{
	return kind == CmVariant::kString8 || kind == CmVariant::kString16;
}

// Truncates toward zero; what no int64 holds ends at its limits, and NaN is 0.
int64 truncated(double number)
{
	if(std::isnan(number))
		return 0;
	if(number >= 9.2233720368547758e18)
		return INT64_MAX;
	if(number <= -9.2233720368547758e18)
		return INT64_MIN;
	return static_cast<int64>(number);
}

} // namespace

CmVariant::CmVariant(const CmVariant& other) : CmObject(other)
{
	value.intValue = 0;
	*this = other;
}

CmVariant::CmVariant(CmVariant&& other) noexcept : CmObject(other), type(other.type), value(other.value)
{
	other.type = kEmpty;
	other.value.intValue = 0;
}

CmVariant& CmVariant::operator=(const CmVariant& other)
{
	if(this == &other)
		return *this;
	empty();
	type = other.type & uint16(~kOwner);
	value = other.value;
	switch(type)
	{
	case kString8:
		if(other.value.string8)
		{
			value.string8 = duplicate(other.value.string8);
			type |= kOwner;
		}
		break;
	case kString16:
		if(other.value.string16)
		{
			value.string16 = duplicate(other.value.string16);
			type |= kOwner;
		}
		break;
	case kObject:
		if(other.value.object)
		{
			value.object = other.value.object->clone();
			type |= kOwner;
		}
		break;
	default:
		break;
	}
	return *this;
}

CmVariant& CmVariant::operator=(CmVariant&& other) noexcept
{
	if(this != &other)
	{
		empty();
		type = other.type;
		value = other.value;
		other.type = kEmpty;
		other.value.intValue = 0;
	}
	return *this;
}

void CmVariant::empty()
{
	uint16 kind = getKind();
	if(type & kOwner)
	{
		if(kind == kString8)
			std::free(value.string8);
		else if(kind == kString16)
			std::free(value.string16);
		else if(kind == kObject && value.object)
			value.object->release();
	}
	value.intValue = 0;
	type = kEmpty;
}

void CmVariant::setInt(int64 number)
{
	empty();
	type = kInteger;
	value.intValue = number;
}

void CmVariant::setFloat(double number)
{
	empty();
	type = kFloat;
	value.floatValue = number;
}

void CmVariant::setString8(const char8* text, bool copy)
{
	empty();
	if(copy && text)
	{
		value.string8 = duplicate(text);
		type = kString8 | kOwner;
	}
	else
	{
		value.string8 = const_cast<char8*>(text);
		type = kString8;
	}
}

void CmVariant::setString16(const char16* text, bool copy)
{
	empty();
	if(copy && text)
	{
		value.string16 = duplicate(text);
		type = kString16 | kOwner;
	}
	else
	{
		value.string16 = const_cast<char16*>(text);
		type = kString16;
	}
}

void CmVariant::setObject(FUnknown* object)
{
	empty();
	type = kObject;
	value.object = nullptr;
	if(!object)
		return;
	void* found = nullptr;
	if(object->queryInterface(FObject::getFUnknownID(), &found) == ResultOk && found)
	{
		FObject* asObject = static_cast<FObject*>(static_cast<IDependent*>(found));
		if(static_cast<int32>(asObject->release()) > 0 && asObject->isTypeOf(CmObject::kClassName, true))
		{
			value.object = static_cast<CmObject*>(asObject);
			return;
		}
	}
	value.object = new CmDelegatingUnknown(object, nullptr);
	type = kObject | kOwner;
}

void CmVariant::makeTextOwned()
{
	if(type == kString8 && value.string8)
	{
		value.string8 = duplicate(value.string8);
		type |= kOwner;
	}
	else if(type == kString16 && value.string16)
	{
		value.string16 = duplicate(value.string16);
		type |= kOwner;
	}
}

uint16 CmVariant::setOwner(bool own)
{
	if(own)
		type |= kOwner;
	else
		type &= uint16(~kOwner);
	return getKind();
}

int64 CmVariant::getInt() const
{
	if(type & kInteger)
		return value.intValue;
	if(type & kFloat)
		return truncated(value.floatValue);
	if((type & kString8) && value.string8)
	{
		long long number = 0;
		return std::sscanf(value.string8, "%lld", &number) == 1 ? int64(number) : 0;
	}
	if((type & kString16) && value.string16)
	{
		int64 number = 0;
		return ConstString(value.string16).scanInt64(number, 0, true) ? number : 0;
	}
	return 0;
}

double CmVariant::getFloat() const
{
	if(type & kFloat)
		return value.floatValue;
	if(type & kInteger)
		return double(value.intValue);
	if((type & kString8) && value.string8)
	{
		double number = 0;
		return std::sscanf(value.string8, "%lf", &number) == 1 ? number : 0;
	}
	if((type & kString16) && value.string16)
	{
		double number = 0;
		return ConstString(value.string16).scanFloat(number, 0, true) ? number : 0;
	}
	return 0;
}

bool CmVariant::toString(String& out) const
{
	switch(getKind())
	{
	case kString8:
		out.assign(value.string8 ? value.string8 : "");
		return true;
	case kString16:
		out.assign(value.string16 ? value.string16 : u"");
		return true;
	case kInteger:
		out.printf(u"%lld", static_cast<long long>(value.intValue));
		return true;
	case kFloat:
		out.printf(u"%.2lf", value.floatValue);
		return true;
	case kObject:
	{
		CmObject* object = value.object;
		if(!object)
			return false;
		if(object->isTypeOf(CmString::kClassName, true))
		{
			out.assign(*static_cast<CmString*>(object));
			return true;
		}
		if(object->isTypeOf(CmTime::kClassName, true))
		{
			const auto* time = static_cast<const CmTime*>(object);
			CmDate date;
			date.setFromTime(*time);
			String dateText, timeText;
			date.toLocalizedString(dateText, 0);
			time->toLocalizedString(timeText, 0);
			out.assign(dateText);
			out.append(u" ");
			out.append(timeText);
			return true;
		}
		return false;
	}
	default:
		return false;
	}
}

CmObject* CmVariant::getObject(const char8* className) const
{
	if(getKind() != kObject || !value.object || !value.object->isTypeOf(className, true))
		return nullptr;
	return value.object;
}

bool CmVariant::equals(const CmVariant& other) const
{
	if(type == kEmpty || other.type == kEmpty)
		return type == kEmpty && other.type == kEmpty;
	uint16 left = getKind();
	uint16 right = other.getKind();
	if(left != right)
	{
		if(isText(left) && isText(right))
		{
			String a, b;
			toString(a);
			other.toString(b);
			return a.compare(b, kCaseSensitive) == 0;
		}
		return getFloat() == other.getFloat();
	}
	switch(left)
	{
	case kFloat:
		return value.floatValue == other.value.floatValue;
	case kString8:
	{
		const char8* a = value.string8;
		const char8* b = other.value.string8;
		if(!a || !b)
			return (!a || !*a) && (!b || !*b);
		return std::strcmp(a, b) == 0;
	}
	case kString16:
		return ConstString(value.string16 ? value.string16 : u"")
		           .compare(ConstString(other.value.string16 ? other.value.string16 : u""), kCaseSensitive) == 0;
	case kObject:
		if(!value.object || !other.value.object)
			return false;
		return value.object->isEqual(other.value.object);
	default:
		return value.intValue == other.value.intValue;
	}
}

int32 CmVariant::compareTo(const CmVariant& other) const
{
	uint16 left = getKind();
	uint16 right = other.getKind();
	if(left != right && isText(left) && isText(right))
	{
		String a, b;
		toString(a);
		other.toString(b);
		return a.compare(b, kCaseSensitive);
	}
	if(left == right)
	{
		if(left == kString8 && value.string8 && other.value.string8)
			return std::strcmp(value.string8, other.value.string8);
		if(left == kString16 && value.string16 && other.value.string16)
			return ConstString(value.string16).compare(ConstString(other.value.string16), kCaseSensitive);
		if(left == kObject && value.object && other.value.object)
			return value.object->compare(other.value.object);
	}
	double a = getFloat();
	double b = other.getFloat();
	if(a == b)
		return 0;
	return a > b ? 1 : -1;
}

bool CmVariant::isEqual(const CmObject* other) const
{
	if(other && other->isTypeOf(kClassName, true))
		return equals(*static_cast<const CmVariant*>(other));
	return CmObject::isEqual(other);
}

int32 CmVariant::compare(const CmObject* other) const
{
	if(other && other->isTypeOf(kClassName, true))
		return compareTo(*static_cast<const CmVariant*>(other));
	return CmObject::compare(other);
}

FVariant CmVariant::toFVariant() const
{
	FVariant shared;
	switch(getKind())
	{
	case kInteger: shared.setInt(getInt()); break;
	case kFloat: shared.setFloat(getFloat()); break;
	case kString8: shared.setString8(value.string8); break;
	case kString16: shared.setString16(value.string16); break;
	case kObject:
		if(value.object)
		{
			value.object->addRef();
			shared.setObject(static_cast<IDependent*>(value.object));
			shared.setOwner(true);
		}
		break;
	default: break;
	}
	// The answer owns what it holds: copies of texts, a reference of its own to an object.
	FVariant result(shared);
	return result;
}

void CmVariant::fromFVariant(const FVariant& variant, bool copy)
{
	empty();
	switch(variant.type & uint16(~FVariant::kOwner))
	{
	case FVariant::kInteger: setInt(variant.value.intValue); break;
	case FVariant::kFloat: setFloat(variant.value.floatValue); break;
	case FVariant::kString8: setString8(variant.value.string8, copy); break;
	case FVariant::kString16: setString16(variant.value.string16, copy); break;
	case FVariant::kObject:
		setObject(variant.value.object);
		if(copy && variant.isOwner() && type == kObject && value.object)
		{
			value.object->addRef();
			type |= kOwner;
		}
		break;
	default: break;
	}
}

void CmVariant::assignToValue(IVariantTarget* target) const
{
	if(!target)
		return;
	switch(getKind())
	{
	case kInteger: target->takeInteger(int32(getInt())); break;
	case kFloat:
	{
		// A double beyond float's range has no float to become: hold it at the limit.
		double number = getFloat();
		if(std::isfinite(number))
			number = std::clamp(number, -double(FLT_MAX), double(FLT_MAX));
		if(!target->takeFloat(float(number)))
			target->takeInteger(int32(getInt()));
		break;
	}
	case kString16: target->takeText(value.string16 ? value.string16 : u""); break;
	case kString8:
	{
		String text;
		text.assign(value.string8 ? value.string8 : "");
		target->takeText(text.text16());
		break;
	}
	default:
	{
		String text;
		toString(text);
		target->takeText(text.text16());
		break;
	}
	}
}

void CmVariant::assignToFVariant(FVariant& out) const
{
	bool owner = out.isOwner();
	if(owner)
		out.empty();
	switch(getKind())
	{
	case kInteger: out.setInt(getInt()); break;
	case kFloat: out.setFloat(getFloat()); break;
	case kString8:
		out.setString8(owner && value.string8 ? duplicate(value.string8) : value.string8);
		out.setOwner(owner);
		break;
	case kString16:
		out.setString16(owner && value.string16 ? duplicate(value.string16) : value.string16);
		out.setOwner(owner);
		break;
	case kObject:
		out.setObject(value.object ? static_cast<IDependent*>(value.object) : nullptr);
		if(owner && value.object)
		{
			value.object->addRef();
			out.setOwner(true);
		}
		break;
	default: out.empty(); break;
	}
}

int32 compareFVariants(const FVariant& a, const FVariant& b, bool convertText, int32 codePage)
{
	uint16 left = a.type & uint16(~FVariant::kOwner);
	uint16 right = b.type & uint16(~FVariant::kOwner);
	bool leftIs8 = left == FVariant::kString8 && right == FVariant::kString16;
	bool rightIs8 = left == FVariant::kString16 && right == FVariant::kString8;
	if(convertText && (leftIs8 || rightIs8))
	{
		const FVariant& narrow = leftIs8 ? a : b;
		const FVariant& wide = leftIs8 ? b : a;
		String text;
		text.fromVariant(narrow);
		text.toWideString(uint32(codePage));
		const char16* other = wide.value.string16 ? wide.value.string16 : u"";
		int32 result = text.compare(ConstString(other), kCaseInsensitive);
		return leftIs8 ? result : -result;
	}
	if(left != right)
		return left > right ? 1 : -1;
	switch(left)
	{
	case FVariant::kInteger:
		return a.value.intValue == b.value.intValue ? 0 : (a.value.intValue > b.value.intValue ? 1 : -1);
	case FVariant::kFloat:
		if(a.value.floatValue < b.value.floatValue)
			return -1;
		return a.value.floatValue > b.value.floatValue ? 1 : 0;
	case FVariant::kString8:
	case FVariant::kString16:
	{
		const void* x = left == FVariant::kString8 ? static_cast<const void*>(a.value.string8) : a.value.string16;
		const void* y = left == FVariant::kString8 ? static_cast<const void*>(b.value.string8) : b.value.string16;
		if(!x || !y)
			return x == y ? 0 : (!x ? 1 : -1);
		if(left == FVariant::kString8)
			return ConstString(a.value.string8).compare(ConstString(b.value.string8), kCaseInsensitive);
		return ConstString(a.value.string16).compare(ConstString(b.value.string16), kCaseInsensitive);
	}
	case FVariant::kObject:
	{
		if(a.value.object == b.value.object)
			return 0;
		if(!b.value.object)
			return 1;
		if(!a.value.object)
			return -1;
		CmObject* x = CmObject::fromUnknown(a.value.object);
		CmObject* y = CmObject::fromUnknown(b.value.object);
		if(x == y)
			return 0;
		if(!x)
			return 1;
		if(!y)
			return -1;
		return x->compare(y);
	}
	default:
		return 0;
	}
}

bool CmVariant::writeAttributes(FAttributes& attributes)
{
	attributes.setInt64("type", type);
	switch(getKind())
	{
	case kObject:
		// The tree keeps a reference of its own, so that it may outlive the variant.
		if(value.object)
			attributes.setObjectOptional("obj", value.object, FAttributes::kShared);
		break;
	case kFloat: attributes.setFloat("fValue", value.floatValue); break;
	case kString8: attributes.setString8("str", value.string8 ? value.string8 : "", true); break;
	case kString16: attributes.setText16("str", value.string16 ? value.string16 : u"", true); break;
	default: attributes.setInt64("lValue", value.intValue); break;
	}
	return true;
}

bool CmVariant::readAttributes(FAttributes& attributes)
{
	empty();
	uint16 word = 0;
	if(!attributes.getUInt16("type", word))
		return false;
	// Only consistent types are stored: a word from a file must not claim an owned object or
	// text for a value that is a plain number.
	switch(word & uint16(~kOwner))
	{
	case kEmpty: break;
	case kObject:
		type = kObject;
		value.object = attributes.getObject("obj");
		if(value.object)
			type |= kOwner;
		break;
	case kFloat:
		type = kFloat;
		attributes.getFloat("fValue", value.floatValue);
		break;
	case kString8:
		type = kString8;
		value.string8 = const_cast<char8*>(attributes.getString8("str"));
		makeTextOwned();
		break;
	case kString16:
		type = kString16;
		value.string16 = const_cast<char16*>(attributes.getString16("str"));
		makeTextOwned();
		break;
	default:
		type = kInteger;
		attributes.getInt64("lValue", value.intValue);
		break;
	}
	return true;
}

} // namespace Quillmark
