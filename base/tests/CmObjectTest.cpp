/*
 * Pins down what a plain CmObject does by default: equality, order and hash go by identity, and
 * class names and the registry record describe the type. Copies start with a reference count of
 * their own. Updates sent through the IDependent interface reach the object-level method when the
 * sender is a CmObject, which a recording subclass makes visible. The archive form is empty, so a
 * stored object comes back through its class alone.
 */
#include "base/CmObject.h"

#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmark;

namespace {

class Watcher : public CmObject
{
public:
	SW_OBJECT_CLASS(Watcher, CmObject)
	using CmObject::update;
	// Keeps the plain pointer without taking a reference, so the subject must outlive any use of
	// the record. Overriding one overload would hide the inherited ones, which the using
	// declaration keeps callable.
	void update(CmObject* changed, int32 message) override { heard.push_back({changed, message}); }
	std::vector<std::pair<CmObject*, int32>> heard;
};

} // namespace

TEST(CmObject, IdentityComparisonAndHash)
{
	IPtr<CmObject> a = owned(new CmObject);
	IPtr<CmObject> b = owned(new CmObject);
	EXPECT_TRUE(a->isEqual(a));
	EXPECT_FALSE(a->isEqual(b));
	EXPECT_FALSE(a->isEqual(nullptr));
	EXPECT_EQ(a->compare(a), 0);
	// Which of the two objects comes first is not fixed, so the test asks just that swapping them
	// flips the sign and that the result is never 0.
	EXPECT_EQ(a->compare(b), -b->compare(a));
	EXPECT_NE(a->compare(b), 0);
	for(uint32 size : {1u, 2u, 7u, 50u, 1024u})
		EXPECT_LT(a->hash(size), size);
	EXPECT_EQ(a->hash(1), 0u);
	EXPECT_EQ(a->notify(nullptr), 0);
}

TEST(CmObject, ClassIdentity)
{
	IPtr<CmObject> object = owned(new CmObject);
	EXPECT_STREQ(object->isA(), "CmObject");
	EXPECT_TRUE(object->isA("CmObject"));
	// The second argument decides whether base classes count: FObject matches with true and not
	// with false. Names are compared with case, and null matches nothing.
	EXPECT_FALSE(object->isTypeOf("FObject", false));
	EXPECT_TRUE(object->isTypeOf("FObject", true));
	EXPECT_FALSE(object->isTypeOf("cmobject", true));
	EXPECT_FALSE(object->isTypeOf(nullptr, true));
	EXPECT_EQ(object->getMetaClass(), &CmObject::classRecord);
	EXPECT_STREQ(object->getMetaClass()->className, "CmObject");
}

TEST(CmObject, CreatedByTheRegistry)
{
	IPtr<FUnknown> made = owned(ClassFactory::instance()->createInstance("CmObject"));
	ASSERT_TRUE(made);
	// fromUnknown adds no reference, so the count stays at the 1 that the factory handed over and
	// the IPtr holds.
	CmObject* object = CmObject::fromUnknown(made);
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->getRefCount(), 1);
	const MetaClass* record = ClassFactory::instance()->findByName("CmObject");
	ASSERT_EQ(record, &CmObject::classRecord);
	EXPECT_EQ(record->baseClass, nullptr);
	EXPECT_FALSE(record->classId.isValid());
	EXPECT_EQ(record->flags, 0);
}

TEST(CmObject, CloneAndCopyAreFreshObjects)
{
	IPtr<CmObject> object = owned(new CmObject);
	// Raises the count to 2, so a copy that took over the counter would show 2 instead of 1. The
	// release at the end balances it.
	object->addRef();
	IPtr<CmObject> copy = owned(object->clone());
	EXPECT_NE(copy.get(), object.get());
	EXPECT_EQ(copy->getRefCount(), 1);
	CmObject second(*object);
	EXPECT_EQ(second.getRefCount(), 1);
	object->release();
}

TEST(CmObject, FromUnknown)
{
	IPtr<Watcher> watcher = owned(new Watcher);
	// The interface pointer need not have the same address as the object, so the conversion has to
	// lead back to the CmObject itself.
	EXPECT_EQ(CmObject::fromUnknown(static_cast<IDependent*>(watcher.get())), watcher.get());
	EXPECT_EQ(watcher->getRefCount(), 1);
	IPtr<FObject> plain = owned(new FObject);
	EXPECT_EQ(CmObject::fromUnknown(static_cast<IDependent*>(plain.get())), nullptr);
	EXPECT_EQ(CmObject::fromUnknown(nullptr), nullptr);
}

TEST(CmObject, ChangesOfCmObjectsOnlyReachTheObjectLevel)
{
	IPtr<Watcher> watcher = owned(new Watcher);
	IPtr<CmObject> subject = owned(new CmObject);
	IPtr<FObject> plain = owned(new FObject);
	// Three updates go in, from a CmObject, a plain FObject and null, and just the first is passed
	// on.
	static_cast<IDependent*>(watcher.get())->update(static_cast<IDependent*>(subject.get()), 1);
	static_cast<IDependent*>(watcher.get())->update(static_cast<IDependent*>(plain.get()), 1);
	static_cast<IDependent*>(watcher.get())->update(nullptr, 1);
	ASSERT_EQ(watcher->heard.size(), 1u);
	EXPECT_EQ(watcher->heard[0].first, subject.get());
	EXPECT_EQ(watcher->heard[0].second, 1);
}

TEST(CmObject, DefaultArchiveFormsStoreNothing)
{
	CmObject object;
	FMemoryStream stream;
	FNewArchive out(&stream, true);
	EXPECT_TRUE(object.write(out));
	// Called directly, write and read touch no bytes. It is writeObject that records enough to
	// create the object again.
	EXPECT_EQ(stream.getSize(), 0);
	FNewArchive in(&stream, false);
	EXPECT_TRUE(object.read(in));
	EXPECT_EQ(stream.tell(), 0);

	// Through the archive it comes back as a new plain object.
	FMemoryStream full;
	{
		FNewArchive writer(&full, true);
		EXPECT_TRUE(writer.writeObject(&object));
	}
	full.rewind();
	FNewArchive reader(&full, false);
	IPtr<CmObject> back = owned(reader.readObject("CmObject"));
	ASSERT_TRUE(back);
	EXPECT_STREQ(back->isA(), "CmObject");
	EXPECT_NE(back.get(), &object);
}
