/*
 * Enters a few test classes into the factory and checks how they are found and created, by name
 * and by id. The class records are globals that link to one another through base pointers and
 * register as they are constructed, so their order in the source decides which of two equal names
 * wins. The factory is shared by the tests, and those that change its entries put the lookup back
 * before they end. The rest covers type tests along the base chain and the two hash functions.
 */
#include "base/ClassFactory.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

class Widget : public FObject
{
public:
	SW_OBJECT_CLASS(TestWidget, FObject)
	int32 kind = 1;
};

// Declares no class name of its own and so still passes a cast to "TestWidget"; the kind is what
// tells the two apart.
class OtherWidget : public Widget
{
public:
	OtherWidget() { kind = 2; }
};

const FUID kWidgetId(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321);

// Registered at static initialisation, as every source file registers its classes.
MetaClass gFObjectClass("TestFObject", nullptr, nullptr, nullptr);
// Globals of one source file are constructed in the order they are written. The base record has to
// come before this one, and the record sharing its name after it, for the lookups below to hold.
MetaClass gWidgetClass("TestWidget", newInstanceOf<Widget>, &kWidgetId, &gFObjectClass, 7);
MetaClass gSameNameClass("TestWidget", newInstanceOf<OtherWidget>, nullptr, &gWidgetClass);
MetaClass gAbstractClass("TestAbstract", nullptr, nullptr, &gWidgetClass);
// Built from an existing record: it marks that record with the second name and becomes an entry of
// its own under it.
MetaClass gWidgetSecondName(gWidgetClass, "TestGadget");

// Takes over the reference the factory returned, so the object is gone once its kind is read. 0
// means nothing was created.
int32 kindOf(FUnknown* unknown)
{
	IPtr<Widget> widget = owned(static_cast<Widget*>(objectCast(unknown, "TestWidget")));
	return widget ? widget->kind : 0;
}

} // namespace

TEST(ClassFactory, StaticRegistrationsAreFound)
{
	// Passing false asks for the factory without creating it; it is there already because the
	// records above registered before main().
	ClassFactory* factory = ClassFactory::instance(false);
	ASSERT_NE(factory, nullptr);
	EXPECT_TRUE(factory->isTypeOf("ClassFactory", false));
	// The second argument says whether base classes count as well.
	EXPECT_TRUE(factory->isTypeOf("FObject", true));
	EXPECT_FALSE(factory->isTypeOf("FObject", false));

	EXPECT_EQ(factory->findByName("TestWidget"), &gWidgetClass);
	EXPECT_EQ(factory->findByCID(kWidgetId), &gWidgetClass);
	EXPECT_EQ(gWidgetClass.flags, 7);
	// A record with neither create function nor base class is not entered.
	EXPECT_EQ(factory->findByName("TestFObject"), nullptr);
	EXPECT_EQ(factory->findByName(nullptr), nullptr);
	EXPECT_EQ(factory->findByName("Unknown"), nullptr);
}

TEST(ClassFactory, FirstOfTwoSameNamesWins)
{
	ClassFactory* factory = ClassFactory::instance();
	EXPECT_EQ(kindOf(factory->createInstance("TestWidget")), 1);
	ASSERT_TRUE(factory->unregisterClass(&gWidgetClass));
	EXPECT_EQ(factory->findByName("TestWidget"), &gSameNameClass);
	EXPECT_EQ(kindOf(factory->createInstance("TestWidget")), 2);
	EXPECT_EQ(factory->createByCID(kWidgetId), nullptr);
	EXPECT_TRUE(factory->registerClass(&gWidgetClass));
	// Entered again, it now stands behind the other one.
	EXPECT_EQ(factory->findByName("TestWidget"), &gSameNameClass);
	// Entering the second record anew moves it to the back again, which restores the order the
	// other tests expect.
	factory->unregisterClass(&gSameNameClass);
	factory->registerClass(&gSameNameClass);
	EXPECT_EQ(factory->findByName("TestWidget"), &gWidgetClass);
}

TEST(ClassFactory, CreateByNameOrId)
{
	ClassFactory* factory = ClassFactory::instance();
	// 32 hexadecimal digits and the terminator.
	char8 idText[33];
	kWidgetId.toString(idText);
	struct Case
	{
		const char8* text;
		int32 kind;
	} cases[] = {
	    {"TestWidget", 1},
	    {idText, 1},
	    {"TestGadget", 1},
	    {"TestAbstract", 0},
	    {"00000000000000000000000000000000", 0},
	    {"1234567", 0},
	    {"", 0},
	    {nullptr, 0},
	};
	// The text is tried as a name and as an id. "TestAbstract" is a known name but has no create
	// function, so it yields nothing.
	for(const Case& c : cases)
		EXPECT_EQ(kindOf(factory->createInstance(c.text)), c.kind) << (c.text ? c.text : "null");
	EXPECT_EQ(kindOf(factory->createByCID(kWidgetId)), 1);
	EXPECT_EQ(factory->createByCID(FUID()), nullptr);
	EXPECT_EQ(factory->createByCID(FUID(1, 2, 3, 4)), nullptr);
}

TEST(ClassFactory, ANameThatIsAlsoAnIdIsTakenAsName)
{
	static const FUID otherId(1, 2, 3, 4);
	char8 otherIdText[33];
	otherId.toString(otherIdText);
	static char8 name[33];
	kWidgetId.toString(name);
	// A class whose name is the text of another class's id.
	static MetaClass namedLikeAnId(name, newInstanceOf<OtherWidget>, &otherId);
	ClassFactory* factory = ClassFactory::instance();
	// As an id this text would give kind 1; kind 2 shows that the name is looked up first.
	EXPECT_EQ(kindOf(factory->createInstance(name)), 2);
	EXPECT_EQ(kindOf(factory->createInstance(otherIdText)), 2);
	// With the name gone, the same text is read as an id again and leads back to the first class.
	factory->unregisterClass(&namedLikeAnId);
	EXPECT_EQ(kindOf(factory->createInstance(name)), 1);
}

TEST(ClassFactory, SecondNameRecord)
{
	EXPECT_STREQ(gWidgetClass.secondName, "TestGadget");
	EXPECT_STREQ(gWidgetSecondName.className, "TestGadget");
	EXPECT_EQ(gWidgetSecondName.baseClass, nullptr);
	EXPECT_FALSE(gWidgetSecondName.classId.isValid());
	EXPECT_EQ(ClassFactory::instance()->findByName("TestGadget"), &gWidgetSecondName);
}

TEST(ClassFactory, MetaClassTypeTestFollowsTheBaseChain)
{
	EXPECT_TRUE(gAbstractClass.isTypeOf("TestAbstract"));
	EXPECT_TRUE(gAbstractClass.isTypeOf("TestWidget"));
	// The chain is followed through the record pointers, so this base is found although the
	// factory has no entry for it.
	EXPECT_TRUE(gAbstractClass.isTypeOf("TestFObject"));
	EXPECT_FALSE(gWidgetClass.isTypeOf("TestAbstract"));
	EXPECT_FALSE(gWidgetClass.isTypeOf(nullptr));
}

TEST(ClassFactory, NameHash)
{
	// ASCII names: h = (c + 64 h) mod 50 over the bytes.
	EXPECT_EQ(ClassFactory::hashName("A", 50), 65 % 50);
	// "A" gives 65 mod 50 = 15, then "B" gives (66 + 64 * 15) mod 50 = 1026 mod 50 = 26.
	EXPECT_EQ(ClassFactory::hashName("AB", 50), (66 + 64 * (65 % 50)) % 50);
	EXPECT_EQ(ClassFactory::hashName(nullptr, 50), 0);
	EXPECT_EQ(ClassFactory::hashName("", 50), 0);
	// Where char is signed, bytes above 0x7F are negative and the remainder would be too, which is
	// no valid table index.
	for(const char8* name : {"\xFF", "\x80\x81", "Caf\xC3\xA9", "\xE9t\xE9"})
	{
		int32 h = ClassFactory::hashName(name, 50);
		EXPECT_GE(h, 0) << name;
		EXPECT_LT(h, 50) << name;
	}
	EXPECT_EQ(ClassFactory::hashId(FUID(10, 20, 0, 1), 20), 31 % 20);
	// The four parts are added in 32 bits: 0xFFFFFFFF + 2 wraps to 1.
	EXPECT_EQ(ClassFactory::hashId(FUID(0xFFFFFFFF, 2, 0, 0), 20), 1);
}

TEST(ClassFactory, NamesWithHighBytesRegisterAndCreate)
{
	static MetaClass highName("Wid\xC3\xA9get\xFF", newInstanceOf<OtherWidget>);
	ClassFactory* factory = ClassFactory::instance();
	EXPECT_EQ(factory->findByName("Wid\xC3\xA9get\xFF"), &highName);
	EXPECT_EQ(kindOf(factory->createInstance("Wid\xC3\xA9get\xFF")), 2);
	EXPECT_EQ(factory->createInstance("\x80\x90\xA0"), nullptr);
	factory->unregisterClass(&highName);
}
