/*
 * Checks the service objects that a host offers: comparer, lists, memory allocator, update handler
 * and library loader. They are made by class id, by class name or directly with new, and the tests
 * release what they made, except for the one static comparer. Reference counts are checked along
 * the way, as they show who still holds an element.
 */
#include "components/HostClasses.h"
#include "components/StandardPluginContext.h"
#include "files/FNPath.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quillmark;

namespace {

// The pointer is taken as an FUnknown and then cast down unchecked, so Interface must be the one
// that the id stands for.
template <class Interface>
Interface* make(IHostClasses* host, const FUID& id)
{
	void* made = nullptr;
	EXPECT_EQ(host->createInstance(id, &made), ResultOk);
	return static_cast<Interface*>(static_cast<FUnknown*>(made));
}

} // namespace

TEST(HostClasses, CreatesTheServiceObjectsByClassId)
{
	IHostClasses* host = LocalHostClasses::create();
	auto* comparer = make<IComparer>(host, IComparer::iid);
	EXPECT_EQ(make<IComparer>(host, IComparer::iid), comparer) << "one static comparer";
	auto* first = make<IList>(host, IList::iid);
	auto* second = make<IList>(host, IList::iid);
	ASSERT_NE(first, nullptr);
	EXPECT_NE(first, second);
	EXPECT_EQ(first->getCount(), 0);

	auto* allocator = make<IMemoryAllocator>(host, IMemoryAllocator::iid);
	void* block = allocator->allocate(16);
	std::memset(block, 7, 16);
	// Byte 15 is the last of the first 16, so its 7 shows that growing kept the whole content.
	block = allocator->reallocate(block, 4096);
	EXPECT_EQ(static_cast<unsigned char*>(block)[15], 7);
	allocator->free(block);

	FUnknown* handler = make<FUnknown>(host, kUpdateHandlerClassId);
	ASSERT_NE(handler, nullptr);
	handler->release();

	// Starts as something other than null, so the null afterwards must have been written by the
	// failed call.
	void* nothing = &host;
	EXPECT_EQ(host->createInstance(FUID(1, 2, 3, 4), &nothing), ResultFalse);
	EXPECT_EQ(nothing, nullptr);
	ClassFactory* factory = ClassFactory::instance();
	FUnknown* byName = factory->createInstance("UHostList");
	ASSERT_NE(byName, nullptr);
	byName->release();

	first->release();
	second->release();
	host->release();
}

TEST(HostClasses, ComparerTellsFrameworkObjectsAndInterfaces)
{
	UComparer& comparer = UComparer::instance();
	auto* list = new UHostList;
	// The two pointers may differ in address, yet they lead to one object and must compare equal.
	EXPECT_EQ(comparer.equals(static_cast<IList*>(list), static_cast<IDependent*>(list)), ResultOk);
	auto* other = new UHostList;
	EXPECT_EQ(comparer.equals(static_cast<IList*>(list), static_cast<IList*>(other)), ResultFalse);
	EXPECT_EQ(comparer.equals(nullptr, nullptr), ResultOk);

	InterfaceProvider plain;
	// The 42 shows that a refused compare leaves the result untouched.
	int32 out = 42;
	EXPECT_EQ(comparer.compare(&plain, static_cast<IList*>(list), &out), ResultInvalidArgument);
	EXPECT_EQ(out, 42);
	EXPECT_EQ(comparer.compare(static_cast<IList*>(list), static_cast<IList*>(other), nullptr), ResultInvalidArgument);
	EXPECT_EQ(comparer.compare(static_cast<IList*>(list), static_cast<IList*>(other), &out), ResultOk);
	EXPECT_EQ(out, 0);
	list->release();
	other->release();
}

TEST(HostClasses, ListsHoldReferencesAndCompareElementWise)
{
	auto* list = new UHostList;
	auto* element = new CmObject;
	auto* stranger = new CmObject;
	list->append(static_cast<IDependent*>(element));
	list->append(nullptr);
	EXPECT_EQ(list->getCount(), 1);
	// One reference from new and one held by the list; the null was not taken in.
	EXPECT_EQ(element->getRefCount(), 2);
	EXPECT_EQ(list->getAt(1), nullptr);
	EXPECT_EQ(list->getAt(-1), nullptr);
	// Removing an element that is not in the list must not release it.
	list->remove(static_cast<IDependent*>(stranger));
	EXPECT_EQ(stranger->getRefCount(), 1);
	EXPECT_EQ(list->getCount(), 1);

	auto* copy = static_cast<UHostList*>(list->clone());
	// The clone shares the elements instead of copying them: creator, list and copy make 3.
	EXPECT_EQ(element->getRefCount(), 3);
	EXPECT_EQ(list->compare(copy), 0);
	copy->append(static_cast<IDependent*>(stranger));
	EXPECT_EQ(list->compare(copy), 0) << "a longer other list compares equal";
	EXPECT_EQ(list->compare(nullptr), 1);
	EXPECT_EQ(list->compare(element), 1);
	auto* empty = new UHostList;
	// The left list sets how far compare goes; with no elements of its own it finds no difference.
	EXPECT_EQ(empty->compare(list), 0);
	InterfaceProvider plain;
	empty->append(&plain);
	EXPECT_EQ(empty->compare(list), -1) << "an element that is no framework object";

	list->remove(static_cast<IDependent*>(element));
	EXPECT_EQ(element->getRefCount(), 2);
	copy->release();
	EXPECT_EQ(element->getRefCount(), 1);
	for(CmObject* object : {static_cast<CmObject*>(list), static_cast<CmObject*>(empty), element, stranger})
		object->release();
}

TEST(HostClasses, DynamicLibrariesLoadOnce)
{
	auto* loader = new FDynLibHostClass;
	EXPECT_EQ(loader->getHandle(), nullptr);
	EXPECT_EQ(loader->load(nullptr), ResultFalse);
	FNPath missing(std::string("/nowhere/none.so"), FPath::kFile);
	EXPECT_EQ(loader->load(missing.asIPath()), ResultFalse);
	FNPath library(std::string(SW_PLUGIN_DIR "/WidePlugin.bundle/Rodarids/MacOS/WidePlugin.so"), FPath::kFile);
	ASSERT_EQ(loader->load(library.asIPath()), ResultOk);
	void* handle = loader->getHandle();
	EXPECT_NE(handle, nullptr);
	EXPECT_NE(loader->getProcAddress("GetPluginFactory"), nullptr);
	EXPECT_EQ(loader->getProcAddress("noSuchSymbol"), nullptr);
	// The missing path gave ResultFalse before. The different code shows that a loader which holds
	// a library turns down a second load and keeps its handle.
	EXPECT_EQ(loader->load(missing.asIPath()), 4);
	EXPECT_EQ(loader->getHandle(), handle);
	loader->release();
}
