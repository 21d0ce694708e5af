/*
 * Builds type descriptions by hand and checks that fields and methods lead to the right addresses
 * in real objects. A field gets its offset as a number, from a resolver that measures an instance,
 * or from another field it copies. Completing a derived type merges the members of its base and
 * shifts them by the base offset. The other tests cover a field nested in another field, a copied
 * field and the small holder classes.
 */
#include "core/Reflection.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace Quillmark;
using namespace Quillmark::RTK;

namespace {

struct Base
{
	int32 id = 0;
	double weight = 0;
	void bump() { id++; }
};

struct Padding
{
	// Keeps Base away from the start of Derived, so a forgotten base offset shows up as a wrong
	// address.
	char filler[24];
};

struct Derived : Padding, Base
{
	int32 size = 0;
};

template <class Owner, class Member, Member Owner::*pointer>
struct MemberResolver : IFieldResolver
{
	const void* addressIn(const void* instance) override
	{
		// The cast from void* adjusts nothing, so the instance must point exactly at an Owner; the
		// address of a Derived would be wrong for a member of Base.
		return &(static_cast<const Owner*>(instance)->*pointer);
	}
};

int64 baseOffsetOfDerived()
{
	Derived d;
	// The cast to Base moves the pointer past the first base class, by 24 bytes when no gap
	// follows the filler.
	return reinterpret_cast<char*>(static_cast<Base*>(&d)) - reinterpret_cast<char*>(&d);
}

TEST(ReflectionTest, CompletedTypeReachesOwnAndInheritedMembers)
{
	ReflectedType base(10, "Base");
	base.addField(std::make_unique<Field>("id", 1, int64(offsetof(Base, id))));
	// Unlike id, this field has no offset until its resolver has seen an instance.
	base.addField(std::make_unique<Field>("weight", 2, std::make_unique<MemberResolver<Base, double, &Base::weight>>()));
	base.addMethod(std::make_unique<Method>("bump", 0, [](void* instance, void*) { static_cast<Base*>(instance)->bump(); }));

	ReflectedType derived(11, "Derived");
	derived.addBase(&base, baseOffsetOfDerived());
	derived.addField(std::make_unique<Field>("size", 1, std::make_unique<MemberResolver<Derived, int32, &Derived::size>>()));
	// Hides Base::id in the name index; the list keeps both.
	derived.addField(std::make_unique<Field>("id", 3, std::make_unique<MemberResolver<Derived, int32, &Derived::size>>()));

	Derived object;
	object.id = 4;
	object.weight = 2.5;
	object.size = 9;
	base.resolveDeclaredFields(); // without an instance the resolver waits
	derived.complete(&object);

	ASSERT_EQ(derived.fieldCount(), 4u);
	// Inherited fields come first: id, weight, then size and the second id. The size_t cast is
	// needed because a plain 0 would also match a name pointer.
	EXPECT_STREQ(derived.field(size_t(0))->name(), "id");
	EXPECT_EQ(*static_cast<const double*>(derived.field("weight")->address(static_cast<const void*>(&object))), 2.5);
	EXPECT_EQ(*static_cast<const int32*>(derived.field(size_t(0))->address(static_cast<const void*>(&object))), 4);
	// By name the derived type's own field wins, with code 3 instead of the 1 of the inherited id.
	EXPECT_EQ(derived.field("id")->typeCode(), 3);
	EXPECT_EQ(*static_cast<int32*>(derived.field("size")->address(static_cast<void*>(&object))), 9);
	EXPECT_EQ(derived.field("missing"), nullptr);

	IMethod* bump = derived.method("bump");
	ASSERT_NE(bump, nullptr);
	EXPECT_TRUE(bump->isDelegate());
	// The lambda casts straight to Base, so the inherited method has to shift the Derived address
	// by the base offset before the call. The id then goes from 4 to 5.
	bump->invoke(&object, nullptr);
	EXPECT_EQ(object.id, 5);

	int64 offset = -1;
	EXPECT_TRUE(derived.baseOffsetFor(10, offset));
	EXPECT_EQ(offset, baseOffsetOfDerived());
	EXPECT_TRUE(derived.hasBase(10));
	// A type does not count as its own base.
	EXPECT_FALSE(derived.hasBase(11));
	EXPECT_TRUE(derived.hasTypeCodes());
	EXPECT_TRUE(derived.hadInstance());
	EXPECT_EQ(derived.declaredField("size"), derived.declaredField(size_t(0)));
}

TEST(ReflectionTest, EmbeddedProxyNamesFollowTheOuterField)
{
	Field inner("inner", 5, int64(8), 0);
	struct Case
	{
		int32 naming;
		int32 outerFlags;
		const char8* name;
		int32 flags;
	} cases[] = {
	    {kNamingOuter, 0, "outer", 0},
	    {kNamingInner, 0, "inner", 0},
	    {kNamingJoined, 7, "outer-inner", 7},
	    {kNamingNone, 0, "", 0},
	};
	for(const Case& c : cases)
	{
		Field outer("outer", 9, int64(16), c.outerFlags);
		outer.setNaming(c.naming);
		// The naming mode of the outer field decides the name, the type code is the inner one, and
		// the offsets add up to 16 + 8 = 24.
		Fields::EmbeddedProxy proxy(&outer, &inner, false);
		EXPECT_STREQ(proxy.name(), c.name);
		EXPECT_EQ(proxy.typeCode(), 5);
		EXPECT_EQ(proxy.flags(), c.flags);
		char block[64];
		EXPECT_EQ(proxy.address(static_cast<void*>(block)), block + 24);
	}
}

TEST(ReflectionTest, CopiedFieldTakesItsOffsetFromItsOwner)
{
	Field owner("value", 1, std::make_unique<MemberResolver<Base, double, &Base::weight>>());
	Field copy(owner, 100);
	Base instance;
	owner.resolve(&instance);
	// Works without an instance because the owner was resolved first; the copy takes over its
	// offset.
	copy.resolve(nullptr);
	EXPECT_EQ(copy.offset(), int64(offsetof(Base, weight)));
	EXPECT_TRUE(copy.sameOwner(owner));
	char block[256];
	// The offset leaves out the shift of 100 given to the copy, while the address includes both:
	// 108 if weight lies at 8.
	EXPECT_EQ(copy.address(static_cast<void*>(block)), block + 100 + offsetof(Base, weight));
}

TEST(ReflectionTest, ReflectBaseStartsWithoutDescription)
{
	ReflectBase node;
	EXPECT_EQ(node.getReflected(), nullptr);
	Reflected description(3, "UI::MenuNode");
	node.setReflected(&description);
	ReflectBase copy(node);
	EXPECT_STREQ(copy.getReflected()->name(), "UI::MenuNode");
	ReflectedEntity entity(42);
	EXPECT_EQ(entity.word(2), 42);
	EXPECT_EQ(entity.word(0), 0);
}

} // namespace
