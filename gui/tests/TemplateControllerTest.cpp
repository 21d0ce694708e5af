/*
 * Tests FController, which keeps objects by name with or without a reference, and
 * UDelegatingController, which passes calls to another controller or answers defaults when it has
 * none. Ownership is checked by reading reference counts between steps: an object made here starts
 * at 1 for its own pointer, and each further holder adds one, so the order of stores, resets and
 * releases matters. PublishingController serves as the delegate whose answers differ from the
 * defaults, which shows whether a call was forwarded.
 */
#include "base/FMessage.h"
#include "base/IValue.h"
#include "base/values/IntValue.h"
#include "gui/skin/IController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Quillmark {

namespace {

// Knows one name of each kind: the value "gain", the flag "compact" and the message "ping". Other
// names get null, false or 0, the same answers a delegating controller gives without a delegate.
class PublishingController : public FController
{
public:
	PublishingController() { gain->setValue(3); }
	// The pointer is lent without a reference; the member keeps the value alive. Wrapping the name
	// in std::string compares characters, not addresses.
	Binding::Value* getValue(const char8* name) override { return std::string(name) == "gain" ? gain.get() : nullptr; }
	bool getFlag(const char8* name) override { return std::string(name) == "compact"; }
	int32 notify(FMessage* message) override { return message->nameEquals("ping") ? 1 : 0; }

	IPtr<Binding::IntValue> gain = owned(new Binding::IntValue(0, 10));
};

// The counted wrapper that completes the delegating controller.
class CountedDelegatingController : public FObject, public UDelegatingController
{
public:
	using UDelegatingController::UDelegatingController;
	// Both bases bring these three methods, so the class must settle them: faces are answered by
	// the delegating side, the count is kept by FObject alone.
	tresult queryInterface(const FUID& iid, void** obj) override { return UDelegatingController::queryInterface(iid, obj); }
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
};

} // namespace

TEST(TemplateControllerTest, PublishedObjectsHoldAReferenceOnlyWhenOwned)
{
	IPtr<FController> controller = owned(new FController);
	IPtr<FObject> model = owned(new FObject);
	IPtr<FObject> borrowed = owned(new FObject);
	// The same face pointer is stored and later compared, since getObject is checked by address.
	auto* modelFace = static_cast<FUnknown*>(static_cast<IDependent*>(model.get()));
	auto* borrowedFace = static_cast<FUnknown*>(static_cast<IDependent*>(borrowed.get()));

	// With true the controller adds its own reference, 1 + 1 = 2. With false the count stays 1,
	// and the caller must keep the object alive.
	EXPECT_TRUE(controller->setObject(modelFace, "model", true));
	EXPECT_TRUE(controller->setObject(borrowedFace, "other", false));
	EXPECT_EQ(model->getRefCount(), 2);
	EXPECT_EQ(borrowed->getRefCount(), 1);
	EXPECT_EQ(controller->getObject("model"), modelFace);
	EXPECT_EQ(controller->getObject("other"), borrowedFace);
	EXPECT_EQ(controller->getObject("missing"), nullptr);

	// Replacing gives the reference back; null removes the entry.
	EXPECT_TRUE(controller->setObject(borrowedFace, "model", false));
	EXPECT_EQ(model->getRefCount(), 1);
	EXPECT_TRUE(controller->setObject(modelFace, "model", true));
	EXPECT_EQ(model->getRefCount(), 2);
	EXPECT_TRUE(controller->setObject(nullptr, "model", true));
	EXPECT_EQ(model->getRefCount(), 1);
	EXPECT_EQ(controller->getObject("model"), nullptr);

	// Texts and numbers are no objects.
	controller->getAttributes().setString8("title", "Gain");
	controller->getAttributes().setInt("count", 4);
	EXPECT_EQ(controller->getObject("title"), nullptr);
	EXPECT_EQ(controller->getObject("count"), nullptr);

	// Stored once more so that the controller dies while holding an owned entry; its end must
	// bring the count from 2 back to 1.
	controller->setObject(modelFace, "model", true);
	controller.reset();
	EXPECT_EQ(model->getRefCount(), 1);
}

TEST(TemplateControllerTest, ACopyHoldsItsOwnReferencesAndOutlivesTheOriginal)
{
	IPtr<FObject> model = owned(new FObject);
	auto* modelFace = static_cast<FUnknown*>(static_cast<IDependent*>(model.get()));
	auto* original = new FController;
	original->setObject(modelFace, "model", true);
	IPtr<CmObject> copy = owned(original->clone());
	// The holders are the test, the original and the copy. Releasing the original leaves 2,
	// dropping the copy leaves 1.
	EXPECT_EQ(model->getRefCount(), 3);
	original->release();
	EXPECT_EQ(model->getRefCount(), 2);
	auto* copied = castTo<FController>(copy.get());
	ASSERT_NE(copied, nullptr);
	EXPECT_EQ(copied->getObject("model"), modelFace);
	EXPECT_TRUE(copied->isTypeOf("CmObject", true));
	EXPECT_TRUE(copied->isTypeOf("FObject", true));
	EXPECT_STREQ(copied->isA(), "FController");
	copy.reset();
	EXPECT_EQ(model->getRefCount(), 1);
}

TEST(TemplateControllerTest, BothFacesAnswerAndTheHostFaceHandsOutCountedValues)
{
	IPtr<PublishingController> controller = owned(new PublishingController);
	void* face = nullptr;
	ASSERT_EQ(controller->queryInterface(IController::iid, &face), ResultOk);
	// A successful query hands out a reference, which the caller must give back.
	static_cast<IController*>(face)->release();
	face = nullptr;
	ASSERT_EQ(controller->queryInterface(IHostController::iid, &face), ResultOk);
	auto* host = static_cast<IHostController*>(face);

	// A measured baseline, so the check sees just the reference that getValueInterface adds for
	// its caller, unlike getValue.
	const int32 before = controller->gain->getRefCount();
	IValue2* gain = host->getValueInterface("gain");
	ASSERT_NE(gain, nullptr);
	EXPECT_EQ(gain->getIntValue(), 3);
	EXPECT_EQ(controller->gain->getRefCount(), before + 1);
	gain->release();
	EXPECT_EQ(host->getValueInterface("missing"), nullptr);
	EXPECT_EQ(controller->gain->getRefCount(), before);
	host->release();
}

TEST(TemplateControllerTest, TheDelegatingControllerForwardsOrAnswersTheDefaults)
{
	IPtr<CountedDelegatingController> alone = owned(new CountedDelegatingController(nullptr));
	IPtr<FMessage> ping = owned(new FMessage("ping"));
	// Only the address counts: verifyView has to hand back the pointer it was given.
	auto* dummy = reinterpret_cast<UView*>(alone.get());
	EXPECT_EQ(alone->notify(ping), 0);
	EXPECT_EQ(alone->getValue("gain"), nullptr);
	EXPECT_FALSE(alone->getFlag("compact"));
	EXPECT_EQ(alone->getObject("model"), nullptr);
	EXPECT_EQ(alone->createView(nullptr, nullptr), nullptr);
	EXPECT_EQ(alone->verifyView(dummy, nullptr), dummy);
	// Starts non-null so that the check below proves a failed query clears the output.
	void* face = reinterpret_cast<void*>(1);
	EXPECT_EQ(alone->queryInterface(IHostController::iid, &face), ResultNoInterface);
	EXPECT_EQ(face, nullptr);
	ASSERT_EQ(alone->queryInterface(IController::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<IController*>(alone.get()));
	alone->release();

	IPtr<PublishingController> target = owned(new PublishingController);
	IPtr<CountedDelegatingController> forwarding = owned(new CountedDelegatingController(target));
	EXPECT_EQ(target->getRefCount(), 2);
	EXPECT_EQ(forwarding->notify(ping), 1);
	EXPECT_EQ(forwarding->getValue("gain"), target->gain.get());
	EXPECT_TRUE(forwarding->getFlag("compact"));
	IPtr<FObject> model = owned(new FObject);
	// Storing is not forwarded: the call reports false and the delegate gets no entry.
	EXPECT_FALSE(forwarding->setObject(static_cast<IDependent*>(model.get()), "model", true));
	EXPECT_EQ(target->getObject("model"), nullptr);
	// Other faces are the delegate's.
	ASSERT_EQ(forwarding->queryInterface(IHostController::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<IHostController*>(target.get()));
	// Without this release the counts below would be 3 and 2 instead of 2 and 1.
	static_cast<IHostController*>(face)->release();

	// The same delegate again stays alive and held once.
	forwarding->setController(target);
	EXPECT_EQ(target->getRefCount(), 2);
	forwarding->setController(nullptr);
	EXPECT_EQ(target->getRefCount(), 1);
	EXPECT_EQ(forwarding->notify(ping), 0);
}

} // namespace Quillmark
