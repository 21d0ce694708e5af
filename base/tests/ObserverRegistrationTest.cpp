/*
 * Takes one registration through observing, ending, observing again and going out of scope, and
 * checks along the way what the observer heard and how often it is referenced. The message numbers
 * differ, so the recorded list tells which changes got through.
 */
#include "base/ObserverRegistration.h"
#include "base/UpdateHandler.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

class Counter : public FObject
{
public:
	void update(FUnknown*, int32 message) override { heard.push_back(message); }
	std::vector<int32> heard;
};

} // namespace

TEST(ObserverRegistration, ObservesUntilItEnds)
{
	ASSERT_NE(UpdateHandler::instance(), nullptr);
	IPtr<FObject> subject = owned(new FObject);
	IPtr<Counter> observer = owned(new Counter);
	{
		ObserverRegistration registration(subject, observer);
		EXPECT_EQ(observer->getRefCount(), 2) << "the registration holds the observer";
		subject->changed(7);
		EXPECT_EQ(observer->heard, std::vector<int32>{7});

		registration.end();
		EXPECT_EQ(registration.getSubject(), nullptr);
		EXPECT_EQ(observer->getRefCount(), 1);
		subject->changed(8);
		EXPECT_EQ(observer->heard, std::vector<int32>{7}) << "an ended registration hears nothing";

		// The same object can observe again after end(); this time the closing brace ends it, so
		// 10 goes unheard.
		registration.observe(subject, observer);
		subject->changed(9);
	}
	subject->changed(10);
	EXPECT_EQ(observer->heard, (std::vector<int32>{7, 9})) << "ending the holder removes the observer";
	EXPECT_EQ(observer->getRefCount(), 1);
}
