#include "base/CmRational.h"

#include "archive/FAttributes.h"
#include "base/String.h"
#include "base/values/ValueTexts.h"

#include <cmath>
#include <cstdlib>

namespace Quillmark {

SW_DEFINE_CLASS(CmRational, CmObject)

namespace {

FUnknown* newRationalInterface()
{
	return static_cast<IRational*>(new CmRational);
}

MetaClass gRationalById(nullptr, newRationalInterface, &IRational::iid);

const CmRational* asRational(const CmObject* other)
{
	if(other && other->isTypeOf(CmRational::kClassName, true))
		return static_cast<const CmRational*>(other);
	return nullptr;
}

// Scans a floating-point number, skipping what cannot begin one; false when nothing scans.
bool scanNumber(const String& text, double& value)
{
	return text.scanFloat(value, 0, true);
}

} // namespace

tresult CmRational::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IRational)
	return FObject::queryInterface(iid, obj);
}

bool CmRational::isEqual(const CmObject* other) const
{
	if(const CmRational* rational = asRational(other))
		return *this == *rational;
	return CmObject::isEqual(other);
}

int32 CmRational::compareValues(const CmRational& a, const CmRational& b)
{
	if(a == b)
		return 0;
	double left = double(a.numerator) / double(a.denominator);
	double right = double(b.numerator) / double(b.denominator);
	if(left != right || std::isnan(left) || std::isnan(right))
		return left > right ? 1 : -1;
	if(a.denominator != b.denominator)
		return b.denominator < a.denominator ? 1 : -1;
	return b.numerator < a.numerator ? 1 : -1;
}

int32 CmRational::compare(const CmObject* other) const
{
	if(const CmRational* rational = asRational(other))
		return compareValues(*this, *rational);
	return CmObject::compare(other);
}

int64 CmRational::gcd(int64 a, int64 b)
{
	uint64 x = a < 0 ? uint64(0) - uint64(a) : uint64(a);
	uint64 y = b < 0 ? uint64(0) - uint64(b) : uint64(b);
	while(y != 0)
	{
		uint64 r = x % y;
		x = y;
		y = r;
	}
	return int64(x);
}

void CmRational::reduce()
{
	int64 divisor = gcd(numerator, denominator);
	if(divisor >= 2)
	{
		numerator /= divisor;
		denominator /= divisor;
	}
}

int64 CmRational::raiseDenominator(int64 minimum)
{
	if(denominator > 0)
		while(denominator < minimum)
		{
			numerator = int64(uint64(numerator) * 2);
			denominator = int64(uint64(denominator) * 2);
			if(denominator <= 0)
				break;
		}
	return denominator;
}

namespace {

// Products wrap around in 64 bits, as the callers have always had them.
int64 times(int64 a, int64 b)
{
	return int64(uint64(a) * uint64(b));
}

CmRational* reduced(int64 numerator, int64 denominator)
{
	auto* result = new CmRational(numerator, denominator);
	result->reduce();
	return result;
}

} // namespace

CmRational* CmRational::sum(const CmRational& a, const CmRational& b)
{
	if(a.denominator == b.denominator)
		return reduced(int64(uint64(a.numerator) + uint64(b.numerator)), a.denominator);
	return reduced(int64(uint64(times(b.denominator, a.numerator)) + uint64(times(a.denominator, b.numerator))),
	               times(a.denominator, b.denominator));
}

CmRational* CmRational::difference(const CmRational& a, const CmRational& b)
{
	if(a.denominator == b.denominator)
		return reduced(int64(uint64(a.numerator) - uint64(b.numerator)), a.denominator);
	return reduced(int64(uint64(times(b.denominator, a.numerator)) - uint64(times(a.denominator, b.numerator))),
	               times(a.denominator, b.denominator));
}

CmRational* CmRational::product(const CmRational& a, const CmRational& b)
{
	return reduced(times(a.numerator, b.numerator), times(a.denominator, b.denominator));
}

CmRational* CmRational::quotient(const CmRational& a, const CmRational& b)
{
	return reduced(times(a.numerator, b.denominator), times(a.denominator, b.numerator));
}

String& CmRational::formatText(int64 numerator, int64 denominator, String& text)
{
	auto magnitude = [](int64 v) { return static_cast<unsigned long>(v < 0 ? uint64(0) - uint64(v) : uint64(v)); };
	if((numerator ^ denominator) < 0)
		return text.printf(u"-%lu/%lu", magnitude(numerator), magnitude(denominator));
	return text.printf(u"%lu/%lu", magnitude(numerator), magnitude(denominator));
}

bool CmRational::fromText(const char16* text, int64& numerator, int64& denominator)
{
	String whole(text ? text : u"");
	int32 slash = whole.findPrev(-1, char16(u'/'));
	String copy(whole);
	replaceDecimalComma(copy);
	double n = 0;
	double d = 1;
	if(slash >= 0)
	{
		String before(copy, slash);
		String after;
		copy.extract(after, uint32(slash + 1));
		replaceDecimalComma(after);
		if(!scanNumber(before, n))
			n = 0;
		if(!scanNumber(after, d))
			d = 1;
	}
	else if(!scanNumber(copy, n))
	{
		n = 0;
		if(whole.compare(ConstString(u"C"), kCaseSensitive) == 0)
			n = d = 4;
	}
	auto truncate = [](double v) -> int64 {
		if(std::isnan(v))
			return 0;
		if(v >= 9.2233720368547758e18)
			return INT64_MAX;
		if(v <= -9.2233720368547758e18)
			return INT64_MIN;
		return int64(v);
	};
	numerator = truncate(n);
	denominator = truncate(d);
	return true;
}

namespace {

// The magnitude of a negative part, held at INT64_MAX where it does not fit.
int64 negated(int64 part)
{
	return part == INT64_MIN ? INT64_MAX : -part;
}

} // namespace

bool CmRational::validate(int64& numerator, int64& denominator, bool positiveOnly)
{
	if(denominator == 0)
		denominator = 1;
	if(numerator == 0)
		numerator = 1;
	if(!positiveOnly)
		return true;
	if(numerator < 0 && denominator < 0)
	{
		// Two negative parts are a positive fraction, kept as it is; a part that cannot be turned
		// is made smaller by the common divisor first, so that only an odd partner makes it
		// inexact.
		if(numerator == INT64_MIN || denominator == INT64_MIN)
		{
			const int64 divisor = gcd(numerator, denominator);
			if(divisor >= 2)
			{
				numerator /= divisor;
				denominator /= divisor;
			}
		}
		numerator = negated(numerator);
		denominator = negated(denominator);
	}
	else if(denominator < 0)
		denominator = 1;
	else if(numerator < 0)
		numerator = 1;
	return true;
}

bool CmRational::writeAttributes(FAttributes& attributes)
{
	attributes.setInt64("Numerator", numerator);
	attributes.setInt64("Denominator", denominator);
	return true;
}

bool CmRational::readAttributes(FAttributes& attributes)
{
	if(!attributes.getInt64("Numerator", numerator))
		return false;
	return attributes.getInt64("Denominator", denominator);
}

} // namespace Quillmark
