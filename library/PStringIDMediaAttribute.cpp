/*
 * Moves one named value between three forms: the typed cell inherited from the base class, an
 * FVariant holder, and a set of named attributes. Storing and fetching switch on the type and keep
 * object references balanced, while writing and reading share the kind numbers that getKind
 * derives from the cell's type. The entry flags travel beside the value and are persisted with it.
 */
#include "library/PStringIDMediaAttribute.h"

#include "archive/FAttributes.h"
#include "base/ClassFactory.h"

#include <string>

namespace Quillmark::QuMedia {

SW_DEFINE_CLASS(PStringIDMediaAttribute, FStringIDAttribute)

PStringIDMediaAttribute::PStringIDMediaAttribute(const char8* name, uint32 flags) : FStringIDAttribute(name)
{
	// Goes through the setter so that kTakeOverObject is masked out: flags of 0x40000020 leave
	// 0x20 in the entry.
	setEntryFlags(flags);
}

PStringIDMediaAttribute::PStringIDMediaAttribute(const PStringIDMediaAttribute& other)
: FStringIDAttribute(other), entryFlags(other.entryFlags)
{
}

// These numbers are what writeAttributes persists and readAttributes switches on, so they must
// stay fixed even if the base class renumbers its types.
int32 PStringIDMediaAttribute::getKind() const
{
	switch(type())
	{
		case kInteger:
			return kKindInteger;
		case kObject:
			return kKindObject;
		case kFloat:
			return kKindFloat;
		case kText:
			return kKindText;
		case kInterface:
			return kKindInterface;
		default:
			return kKindEmpty;
	}
}

void PStringIDMediaAttribute::storeValue(const FVariant& value, FUnknown* objectReference)
{
	// The owner bit is masked off so that an owned value takes the same case as a borrowed one.
	switch(value.getType() & ~FVariant::kOwner)
	{
		case FVariant::kInteger:
			setInt(value.getInt());
			break;
		case FVariant::kFloat:
			setFloat(value.getFloat());
			break;
		case FVariant::kString8:
		{
			// Copied first: the text may lie in this very entry.
			std::string copy(value.getString8() ? value.getString8() : "");
			setString8(copy.c_str(), false);
			break;
		}
		case FVariant::kString16:
		{
			std::u16string copy(value.getString16() ? value.getString16() : u"");
			setString16(copy.c_str(), false);
			break;
		}
		case FVariant::kObject:
			if(objectReference)
			{
				// Stored with a reference of the cell's own (so that copies retain it), then the
				// one handed in is let go: the new object is held before the old one is released.
				if(auto* object = dynamic_cast<CmObject*>(objectCast(objectReference)))
					setObject(object, kShared);
				else
					setUnknown(objectReference, kShared);
				objectReference->release();
				break;
			}
			// An object type without a reference leaves nothing to hold, so the entry becomes
			// empty.
			setEmpty();
			break;
		default:
			setEmpty();
			break;
	}
}

bool PStringIDMediaAttribute::fetchValue(FVariant& value)
{
	switch(type())
	{
		case kInteger:
			value.setInt(getInt());
			return true;
		case kFloat:
			value.setFloat(getFloat());
			return true;
		case kText:
			if(isWideString())
				value.setString16(getString16());
			else
				value.setString8(getString8());
			return true;
		case kObject:
		case kInterface:
		{
			FUnknown* object = type() == kObject && getObject() ? static_cast<IDependent*>(getObject()) : getUnknown();
			if(!object)
				return false;
			// The holder gets a reference of its own, and the owner mark records that. The entry
			// keeps its own reference, so either may go first.
			object->addRef();
			value.setObject(object);
			value.setOwner(true);
			return true;
		}
		default:
			return false;
	}
}

bool PStringIDMediaAttribute::writeAttributes(FAttributes& attributes)
{
	int32 kind = getKind();
	attributes.setString8("ID", getKey());
	attributes.setInt64("Type", kind);
	attributes.setInt64("Flags", entryFlags);
	switch(kind)
	{
		case kKindInteger:
			attributes.setInt64("Long", getInt());
			break;
		case kKindObject:
			if(CmObject* object = getObject())
				attributes.setObject("Object", object, FAttributes::kShared);
			break;
		case kKindFloat:
			attributes.setFloat("Float", getFloat());
			break;
		case kKindText:
			if(isWideString())
				attributes.setString16("String", getString16());
			else
			{
				// Narrow text is widened first, so "String" holds wide text whichever form the
				// cell had.
				String wide(getString8());
				wide.toWideString();
				attributes.setString16("String", wide.text16());
			}
			break;
		// An interface value has its Type, 0x100, written but no payload; reading that kind back
		// ends in the default case and gives an empty entry.
		default:
			break;
	}
	return true;
}

bool PStringIDMediaAttribute::readAttributes(FAttributes& attributes)
{
	String name;
	attributes.getString("ID", name);
	name.toMultiByte();
	setKey(name.text8() ? name.text8() : "");
	// Zero is kKindEmpty, so a missing "Type" falls to the default case and clears the value.
	int64 kind = 0;
	int64 flags = 0;
	attributes.getInt64("Type", kind);
	attributes.getInt64("Flags", flags);
	setEntryFlags(static_cast<uint32>(flags));
	switch(kind)
	{
		case kKindInteger:
		{
			int64 number = 0;
			attributes.getInt64("Long", number);
			setInt(number);
			break;
		}
		case kKindObject:
			// The entry holds a reference of its own to the object read.
			if(CmObject* object = attributes.getObject("Object"))
			{
				setObject(object, kShared);
				object->release();
			}
			else
				setEmpty();
			break;
		case kKindFloat:
		{
			double number = 0;
			attributes.getFloat("Float", number);
			setFloat(number);
			break;
		}
		case kKindText:
		{
			String text;
			attributes.getString("String", text);
			text.toWideString();
			setString16(text.text16() ? text.text16() : u"", false);
			break;
		}
		default:
			setEmpty();
			break;
	}
	return true;
}

} // namespace Quillmark::QuMedia
