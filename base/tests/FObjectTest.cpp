/*
 * Checks the behaviour that framework objects share: reference counts, interface queries,
 * class-name tests, change notices, objectCast, IPtr and singletons. Probe reports its destruction
 * through pointers to variables of the test, so the outcome can be read after the object is gone.
 * The singleton tests work on static pointers and counters that outlast a single test, which is
 * why the release of all singletons runs in a child process.
 */
#include "base/FObject.h"
#include "base/IUpdateHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Quillmark;

namespace {

class Probe : public FObject
{
public:
	SW_OBJECT_CLASS(Probe, FObject)

	explicit Probe(bool* destroyed = nullptr, int32* countInDestructor = nullptr)
	: destroyed(destroyed), countInDestructor(countInDestructor)
	{
	}
	~Probe() override
	{
		// Code run while the object goes away may take and drop a reference.
		addRef();
		// The count reads -1000 during destruction, so this pair moves it to -999 and back. Were
		// it 0 instead, this release would reach 0 again and start a second delete.
		release();
		if(countInDestructor)
			*countInDestructor = getRefCount();
		if(destroyed)
		{
			EXPECT_FALSE(*destroyed) << "destroyed twice";
			*destroyed = true;
		}
	}
	// Keeps the messages in the order of arrival, so a test can check the sequence as well as the
	// values.
	void updateDone(int32 message) override { done.push_back(message); }

	std::vector<int32> done;

private:
	// Either pointer may be null. Otherwise its target must outlive the probe, because the
	// destructor writes through it.
	bool* destroyed;
	int32* countInDestructor;
};

// Adds nothing but a class name, which gives the class tests a chain of three: DerivedProbe,
// Probe, FObject.
class DerivedProbe : public Probe
{
public:
	SW_OBJECT_CLASS(DerivedProbe, Probe)
};

// Takes the installed update handler away for the length of a test.
struct NoUpdateHandler
{
	// The current handler is saved before the body clears it, and the destructor puts it back even
	// if an assertion leaves the test early.
	NoUpdateHandler() : saved(installedUpdateHandler()) { installUpdateHandler(nullptr); }
	~NoUpdateHandler() { installUpdateHandler(saved); }
	IUpdateHandler* saved;
};

} // namespace

TEST(FObject, LastReleaseDestroysOnce)
{
	bool destroyed = false;
	int32 countInDestructor = 0;
	auto* object = new Probe(&destroyed, &countInDestructor);
	EXPECT_EQ(object->getRefCount(), 1);
	EXPECT_EQ(object->addRef(), 2u);
	EXPECT_EQ(object->release(), 1u);
	EXPECT_FALSE(destroyed);
	EXPECT_EQ(object->release(), 0u);
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(countInDestructor, -1000);
}

TEST(FObject, QueryInterfaceAnswersItsThreeIds)
{
	auto* object = new FObject;
	// Each successful query adds a reference: three of them on top of the first make 4, which the
	// four releases at the end give back.
	for(const FUID* iid : {&FUnknown::iid, &IDependent::iid, &FObject::getFUnknownID()})
	{
		void* found = nullptr;
		EXPECT_EQ(object->queryInterface(*iid, &found), ResultOk);
		EXPECT_EQ(found, static_cast<IDependent*>(object));
	}
	EXPECT_EQ(object->getRefCount(), 4);
	// Starts out non-null to show that a refused query clears the output and adds no reference.
	void* found = object;
	EXPECT_EQ(object->queryInterface(IUpdateHandler::iid, &found), ResultNoInterface);
	EXPECT_EQ(found, nullptr);
	EXPECT_EQ(object->getRefCount(), 4);
	for(int i = 0; i < 4; i++)
		object->release();
}

TEST(FObject, ObjectIdIsFreshAndValid)
{
	EXPECT_TRUE(FObject::getFUnknownID().isValid());
	// An id equal to the fixed FUnknown one would be answered by foreign objects too, and could
	// not tell an FObject from them.
	EXPECT_NE(FObject::getFUnknownID(), FUnknown::iid);
}

TEST(FObject, ClassTests)
{
	IPtr<DerivedProbe> object = owned(new DerivedProbe);
	EXPECT_STREQ(object->isA(), "DerivedProbe");
	EXPECT_TRUE(object->isA("DerivedProbe"));
	EXPECT_FALSE(object->isA("Probe"));
	EXPECT_TRUE(object->isTypeOf("Probe"));
	EXPECT_FALSE(object->isTypeOf("FObject", false));
	EXPECT_TRUE(object->isTypeOf("FObject", true));
	EXPECT_FALSE(object->isTypeOf("fobject", true));
	// A null name matches no class and must not be compared as text.
	EXPECT_FALSE(object->isTypeOf(nullptr, true));
	// Names compare as texts, not as addresses.
	std::string name = "Probe";
	EXPECT_TRUE(object->isTypeOf(name.c_str()));

	IPtr<FObject> plain = owned(new FObject);
	EXPECT_TRUE(plain->isTypeOf("FObject"));
	EXPECT_FALSE(plain->isTypeOf("Probe"));
	EXPECT_TRUE(plain->isEqualInstance(plain.get()));
	EXPECT_FALSE(plain->isEqualInstance(object.get()));
}

TEST(FObject, ChangeWithoutHandlerIsDoneAtOnce)
{
	NoUpdateHandler none;
	IPtr<Probe> object = owned(new Probe);
	// With no handler installed, both calls reach updateDone before they return, so even the
	// deferred 5 is noted at once, after the 2.
	object->changed(2);
	object->deferUpdate(5);
	EXPECT_EQ(object->done, (std::vector<int32>{2, 5}));
	// There is no handler to register with, so both calls must simply return.
	object->addDependent(object.get());
	object->removeDependent(object.get());
}

TEST(FObject, ObjectCastHoldsNoReference)
{
	IPtr<DerivedProbe> object = owned(new DerivedProbe);
	FUnknown* unknown = static_cast<IDependent*>(object.get());
	EXPECT_EQ(objectCast(unknown), object.get());
	// The optional name narrows the cast: a base class such as Probe is accepted, while a name
	// outside the chain gives null.
	EXPECT_EQ(objectCast(unknown, "Probe"), object.get());
	EXPECT_EQ(objectCast(unknown, "Other"), nullptr);
	EXPECT_EQ(objectCast<Probe>(unknown), object.get());
	EXPECT_EQ(objectCast(nullptr), nullptr);
	// The results above carry no reference of their own, so they are valid only as long as the
	// object is held elsewhere.
	EXPECT_EQ(object->getRefCount(), 1);
}

TEST(FObject, ObjectCastRefusesForeignObjects)
{
	// An object that answers only the fixed ids is no FObject of this process.
	class Foreign : public IDependent
	{
	public:
		tresult queryInterface(const FUID& iid, void** obj) override
		{
			if(iid == FUnknown::iid)
			{
				*obj = this;
				return ResultOk;
			}
			*obj = nullptr;
			return ResultNoInterface;
		}
		// The object lives on the stack, so it keeps no count and release must not delete it.
		uint32 addRef() override { return 1; }
		uint32 release() override { return 1; }
		void update(FUnknown*, int32) override {}
	} foreign;
	EXPECT_EQ(objectCast(&foreign), nullptr);
}

TEST(IPtr, HoldsOneReference)
{
	bool destroyed = false;
	auto* object = new Probe(&destroyed);
	{
		IPtr<Probe> a(object);
		EXPECT_EQ(object->getRefCount(), 2);
		// Assigning the object already held must leave the count at 2, neither leaking a reference
		// nor dropping one too many.
		a = object;
		EXPECT_EQ(object->getRefCount(), 2);
		IPtr<Probe> b = a;
		EXPECT_EQ(object->getRefCount(), 3);
		b = nullptr;
		EXPECT_EQ(object->getRefCount(), 2);
		// A move hands the reference on: a becomes empty and the count stays at 2, one for the
		// test and one for c.
		IPtr<Probe> c = std::move(a);
		EXPECT_FALSE(a);
		EXPECT_EQ(object->getRefCount(), 2);
	}
	EXPECT_EQ(object->getRefCount(), 1);
	// Unlike the IPtr constructor used above, owned takes over the existing reference without
	// adding one, so reset drops the last.
	IPtr<Probe> last = owned(object);
	last.reset();
	EXPECT_TRUE(destroyed);
}

namespace {

class Service : public FObject
{
public:
	// With create false this only reports what exists and may return null.
	static Service* instance(bool create = true) { return Singleton::instance(pointer, create); }
	static std::atomic<Service*> pointer;
	static std::atomic<int> alive;
	Service() { alive++; }
	~Service() override { alive--; }
};

std::atomic<Service*> Service::pointer{nullptr};
std::atomic<int> Service::alive{0};

class OtherService : public FObject
{
public:
	static OtherService* instance(bool create = true) { return Singleton::instance(pointer, create); }
	static std::atomic<OtherService*> pointer;
	// Service is created first in the process-end test, so a null Service::pointer at this moment
	// shows that it was also released first.
	~OtherService() override { releasedAfterService = Service::pointer.load() == nullptr; }
	static bool releasedAfterService;
};

std::atomic<OtherService*> OtherService::pointer{nullptr};
bool OtherService::releasedAfterService = false;

} // namespace

TEST(Singleton, CreatedOnceOnDemand)
{
	// Holds only while nothing else in this process has asked for a Service, since the pointer is
	// static.
	EXPECT_EQ(Service::instance(false), nullptr);
	Service* first = Service::instance();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(Service::instance(), first);
	EXPECT_EQ(Service::instance(false), first);
	EXPECT_EQ(Service::alive.load(), 1);
}

TEST(SingletonDeathTest, ProcessEndReleasesInOrderOfCreation)
{
	// In this style the child starts the test program afresh and runs only this test, so no
	// Service is left over from the test above and the order of creation is known.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// After releaseAll even instance(true) returns null, which would spoil later tests in the same
	// process. The child reports its verdict as the exit code, and _Exit skips exit handlers and
	// static destructors that could disturb it.
	EXPECT_EXIT(
	    {
		    Service* service = Service::instance();
		    OtherService* other = OtherService::instance();
		    bool ok = service && other;
		    Singleton::releaseAll();
		    ok = ok && Singleton::isTerminated() && Service::pointer.load() == nullptr &&
		         OtherService::pointer.load() == nullptr && Service::alive.load() == 0 &&
		         OtherService::releasedAfterService && Service::instance(true) == nullptr;
		    std::_Exit(ok ? 0 : 1);
	    },
	    testing::ExitedWithCode(0), "");
}
